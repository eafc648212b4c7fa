// On the boss's path-blocker wall: when the wall is hidden (the boss is dead) the navigation
// mesh is baked again without it, so the father can walk on through the gap.
#pragma once

#include "engine/core/Behaviour.h"

namespace game::enemies {

class PathBlockerRebake : public engine::Behaviour {
public:
    void OnDisable() override;
};

}  // namespace game::enemies
