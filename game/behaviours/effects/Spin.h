// Turns its object steadily about an axis, with an optional bob: coins, pickups and
// decorations that should look alive.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class Spin : public engine::Behaviour {
public:
    engine::Vec3 axis{0.0f, 1.0f, 0.0f};  // world axis
    float degreesPerSecond = 120.0f;
    float bobHeight = 0.0f;  // metres up and down around the starting height
    float bobSpeed = 2.2f;   // radians per second

    void Start() override;
    void Update() override;

private:
    float baseY_ = 0.0f;
    float phase_ = 0.0f;
};
