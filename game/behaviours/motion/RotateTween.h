// A slow endless spin about z (0.72 turn a second).
#pragma once

#include "engine/core/Behaviour.h"

class RotateTween : public engine::Behaviour {
public:
    void Start() override;

private:
    int delay_ = 0;  // drawn at start for a staggered start that was never wired up
};
