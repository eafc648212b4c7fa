// A power-up that bobs and sways on the spot.
#pragma once

#include "engine/core/Behaviour.h"

class PowerupHover : public engine::Behaviour {
public:
    void Start() override;
};
