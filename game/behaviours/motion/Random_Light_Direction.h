// Tilts its light 50 degrees down and 30 degrees to a random side, so levels differ a little.
#pragma once

#include "engine/core/Behaviour.h"

class Random_Light_Direction : public engine::Behaviour {
public:
    void Start() override;
};
