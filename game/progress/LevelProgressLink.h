// Hands a placed level's progress triggers to the scene's progress bar. The bar lives in the
// gameplay scene while the triggers come with each level, so the level carries this record
// and gives the bar its triggers when it wakes (before the bar's own set-up spreads them).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

class LevelProgressLink : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> triggers;  // start to end
    engine::Ref<engine::GameObject> mark100;                // where the last trigger belongs

    void Awake() override;
};
