// The main camera's follow behaviour, with its short shake on request.
// Grows with the camera work.
#pragma once

#include "engine/core/Behaviour.h"

class CameraFollow : public engine::Behaviour {
public:
    float shakeDuration = 0.0f;  // seconds of shake left
};
