// The rewarded video ads driver; its object survives scene loads.
// Grows with the rewarded ads work.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class AdManager : public engine::Behaviour {
public:
    static inline engine::Ref<AdManager> _mainInstance;
    static AdManager* _instance();

    void ShowRewardedVideoAdsFunc();
};
