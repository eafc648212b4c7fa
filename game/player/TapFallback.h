// What a tap that misses the track does. A tap just beyond the track's edge still means "go
// that way": the father walks to the nearest point he can reach (within kReachRadius) and the
// marker shows there. A tap that reaches nothing walkable shows a small "x" at the pointer, so
// the player sees the tap was heard.
#pragma once

#include "engine/core/Camera.h"
#include "engine/core/Math.h"

#include <optional>

namespace game {

inline constexpr float kReachRadius = 10.0f;

// The walkable point to send the father to for a tap at `tapped`: `tapped` itself when it lies
// on the walkable surface, else the nearest walkable point within kReachRadius (at the tap's
// height), else nothing.
std::optional<engine::Vec3> ReachableTapPoint(engine::Vec3 tapped);
// Where a ray that hit no collider meets the ground's plane (height 0), if it points down.
std::optional<engine::Vec3> GroundPointOfRay(const engine::Ray& ray);
// The "x" at a screen point (pixels, origin bottom-left), over the play screen.
void ShowTapMiss(engine::Vec2 screenPixels);

}  // namespace game
