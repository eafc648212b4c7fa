// Watches a group of coins (its children) and cheers when the whole group has been collected,
// at the place of the group's coin named "perfectcoin".
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class PerfectCoin : public engine::Behaviour {
public:
    engine::Vec3 lastCoinPos{0.0f};
    bool perfectCoinFound = false;

    void Awake() override;
    void Update() override;
};
