// Keeps its object at a fixed offset from the father (the player controller's object), so a
// detector carried ahead of him wakes the shooters as he comes near them.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game::enemies {

class FollowFather : public engine::Behaviour {
public:
    engine::Vec3 offset{0.0f, 1.0f, 10.0f};  // world axes

    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Follow();
};

}  // namespace game::enemies
