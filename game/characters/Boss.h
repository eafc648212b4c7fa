// The boss: swings, fires at the father, and shares one health count with every other boss.
// Grows with the shooters and projectiles work.
#pragma once

#include "engine/core/Behaviour.h"

class Boss : public engine::Behaviour {
public:
    static inline float bossHealth = 250.0f;
};
