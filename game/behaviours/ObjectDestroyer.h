// Removes its object a fixed time after it starts.
#pragma once

#include "engine/core/Behaviour.h"

class ObjectDestroyer : public engine::Behaviour {
public:
    float delayTime = 1.0f;  // seconds

    void Start() override;
};
