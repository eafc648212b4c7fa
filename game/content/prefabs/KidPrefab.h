// A kid with everything it needs to run to the father and dance: the rig, its driver, an
// agent, a body and a collider.
#pragma once

#include "engine/core/GameObject.h"

namespace game::prefabs {

inline constexpr float kKidStoppingDistance = 0.25f;

// `look` 0..3.
engine::GameObject* BuildKid(engine::Transform* parent, int look);

}  // namespace game::prefabs
