// The destination marker: a glowing ring on the ground where the father is walking to.
#pragma once

#include "engine/core/GameObject.h"

namespace game::prefabs {
engine::GameObject* BuildMarker(engine::Transform* parent);
}
