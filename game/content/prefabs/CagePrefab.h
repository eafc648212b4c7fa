// The kids' cage: rig.cageDoor with its Cagedoor, and the kids inside under "kids".
#pragma once

#include "engine/core/GameObject.h"

#include <vector>

namespace game::prefabs {

// `kidCount` 1..4 kids, each of its own look.
engine::GameObject* BuildCage(engine::Transform* parent, int kidCount = 3);
// The kids of a cage made by BuildCage, in order.
std::vector<engine::GameObject*> CageKids(engine::GameObject* cage);

}  // namespace game::prefabs
