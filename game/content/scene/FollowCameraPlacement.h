// Where the gameplay scene's follow camera stands at the father's start, and how wide it sees:
// the scene places its camera so, and the level editor's follow view shows the same picture.
#pragma once

#include "engine/core/Math.h"

namespace game::content {

// Behind and above the start, looking down the track so shallowly (19 degrees) that the horizon
// lies just under the HUD. Nothing on the ground, however far ahead, can hide behind the
// progress bar or the coin counter; the HUD sits over the theme's sky, and the father stands a
// third of the way up the screen.
inline const engine::Vec3 kFollowCameraOffset{0.0f, 9.0f, -15.0f};
inline const engine::Vec3 kFollowCameraLookAt{0.0f, 0.0f, 11.14f};
inline constexpr float kFollowCameraFov = 58.0f;  // vertical degrees, on the phone's portrait screen

}  // namespace game::content
