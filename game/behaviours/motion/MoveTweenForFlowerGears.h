// Swings a flower gear along x between where it stands and `xPos`.
#pragma once

#include "engine/core/Behaviour.h"

class MoveTweenForFlowerGears : public engine::Behaviour {
public:
    float delay = 0.0f;
    float _time = 2.0f;
    float xPos = 0.6f;

    void Start() override;
};
