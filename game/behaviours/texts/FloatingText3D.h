// A world-space text that jumps up and away, then removes itself.
#pragma once

#include "engine/core/Behaviour.h"

class FloatingText3D : public engine::Behaviour {
public:
    float destroyDelay = 1.0f;

    void Start() override;
};
