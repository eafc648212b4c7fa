// A level's own references needed at its finish: its kids and the spots they run to.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

class LevelsVariables : public engine::Behaviour {
public:
    static inline engine::Ref<LevelsVariables> _mainInstance;
    static LevelsVariables* _instance();

    // Entry i of allKidsPosRefs is where allKids[i] stands at the finish.
    std::vector<engine::Ref<engine::GameObject>> allKids;
    std::vector<engine::Ref<engine::GameObject>> allKidsPosRefs;
};
