// Swings its object to and fro along one of its own axes (the sweeping wall's motion).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game::enemies {

class SweepMotion : public engine::Behaviour {
public:
    engine::Vec3 axis{1.0f, 0.0f, 0.0f};  // local, from where the object starts
    float distance = 6.0f;                // from one end to the other
    float period = 4.0f;                  // seconds there and back

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vec3 origin_{0.0f};
    float elapsed_ = 0.0f;
};

}  // namespace game::enemies
