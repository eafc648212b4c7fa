// The father as the gameplay scene places him: the controller on his root, the model on the
// ball stack, the destination marker. See Prefabs.h for the tree.
#pragma once

#include "engine/core/GameObject.h"

namespace game::prefabs {

// How he walks; the stopping distance decides when a walk ends.
inline constexpr float kFatherSpeed = 7.0f;
inline constexpr float kFatherStoppingDistance = 0.35f;

// The father with `startBalls` balls under him (a level starts with at least one: with none,
// he dies in the first frame).
engine::GameObject* BuildFather(engine::Transform* parent, int startBalls = 1);

}  // namespace game::prefabs
