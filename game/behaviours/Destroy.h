// Removes its object a fixed time after it starts (effects that clean up after themselves).
#pragma once

#include "engine/core/Behaviour.h"

class Destroy : public engine::Behaviour {
public:
    float destroyTime = 4.0f;  // seconds

    void Start() override;
};
