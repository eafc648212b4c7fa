// What the ads driver tells the game when a rewarded video ends. The gameplay controller
// answers it; Current() is null while no gameplay scene is loaded.
#pragma once

#include "game/core/Located.h"

namespace game {

class AdOutcomes : public Located<AdOutcomes> {
public:
    // The video was watched to the end for the doubled coins, or for skipping the level.
    virtual void CoinsDoubledByAd() = 0;
    virtual void LevelSkippedByAd() = 0;
    // The video never reached the screen: the offer that asked for it stays usable.
    virtual void AdNotShown() = 0;
    // The show ended without a reward.
    virtual void AdFailed() = 0;

protected:
    ~AdOutcomes() = default;
};

}  // namespace game
