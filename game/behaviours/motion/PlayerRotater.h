// A model on show that the player turns by dragging across it (only while in control).
#pragma once

#include "engine/core/Behaviour.h"

class PlayerRotater : public engine::Behaviour {
public:
    float rotSpeed = 50.0f;

    void Update() override;

private:
    bool dragging_ = false;  // the current press began on our collider
};
