// The spin of ObjRotateContinue, held still while the player has no control.
#pragma once

#include "engine/core/Behaviour.h"

#include <string>

class RotateContinueTween : public engine::Behaviour {
public:
    bool x = false;
    bool y = false;
    bool z = true;
    float rotatingSpeed = 300.0f;
    std::string directionString = "null";

    void Start() override;
    void Update() override;
};
