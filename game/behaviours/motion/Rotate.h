// Turns its object about its own z axis at `speed` degrees a second.
#pragma once

#include "engine/core/Behaviour.h"

class Rotate : public engine::Behaviour {
public:
    int speed = 5;

    void Update() override;
};
