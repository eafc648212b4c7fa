// A ball on the father's stack: it collects the coins it touches, and the first obstacle it
// meets costs the stack one ball.
#pragma once

#include "engine/core/Behaviour.h"

class Ball_Controller : public engine::Behaviour {
public:
    bool onlyOnce = true;  // the next obstacle still costs a ball

    void OnTriggerEnter(engine::Collider* other) override;
};
