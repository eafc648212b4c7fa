// Removes its object a fixed time after it starts: bullets, stray props, effects without
// particles of their own.
#pragma once

#include "engine/core/Behaviour.h"

class Lifetime : public engine::Behaviour {
public:
    float seconds = 3.0f;
    void Start() override;
};
