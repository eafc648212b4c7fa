// The father's animation driver and his global animation flags.
// Grows with the father and kids work.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class HumanAnimController : public engine::Behaviour {
public:
    static inline engine::Ref<HumanAnimController> _mainInstance;
    static HumanAnimController* _instance();

    static inline bool walk = false;
};
