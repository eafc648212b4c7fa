// Makes a coin of the level swing about its own x axis, for ever, from the moment it starts.
#pragma once

#include "engine/core/Behaviour.h"

class CoinHandler : public engine::Behaviour {
public:
    void Start() override;
};
