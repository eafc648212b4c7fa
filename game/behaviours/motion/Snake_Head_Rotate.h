// A snake head that spins about the first axis set among x, y, z (x when none is).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

#include <string>

class Snake_Head_Rotate : public engine::Behaviour {
public:
    bool x = true;
    bool y = false;
    bool z = false;
    std::string directionString = "null";

    void Start() override;
    // Starts the spin again; safe at any time.
    void StartRotateNowFunc();

private:
    engine::TweenHandle spin_;
};
