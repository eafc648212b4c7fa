#include "game/services/AdManager.h"

#include "engine/core/World.h"

AdManager* AdManager::_instance() {
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<AdManager>();
    return _mainInstance.get();
}

void AdManager::ShowRewardedVideoAdsFunc() {}
