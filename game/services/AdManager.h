// The game's one driver of rewarded video ads. It creates the rewarded ad when its object is
// made (and keeps that object across scene loads), shows the ad when a result-screen button
// asks, and turns the ad's notifications into game actions: the reward goes to the pass
// handler of the purpose stored in StaticChecks, a close or a failure to show goes to
// GameplayManager::AdFailFunc, and the sound is switched off for as long as an ad is on screen.
//
// The handlers are guarded against notifications that come twice, late, out of order or after
// the gameplay scene was reloaded: each show's impression number is remembered, so no show
// grants twice, ends twice, or switches the sound off after it has ended.
//
// The mute around an ad lives in memory only: the saved sound setting is the player's, and a
// game that is closed while an ad plays must start with the sound the player chose.
//
// A close that arrives before its reward (networks send them in either order) waits a short
// grace time of unscaled time for the reward before it counts as a failure.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/platform/ads/AdNetwork.h"
#include "engine/platform/ads/AdRequest.h"
#include "engine/platform/ads/RewardedAd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AdManager : public engine::Behaviour {
public:
    static inline engine::Ref<AdManager> _mainInstance;
    static AdManager* _instance();

    bool isRewardedVideoFullyWatched = false;
    std::string videoID;
    bool isTestingAds = false;  // set on the scene object, per build
    bool canResetSound = false;
    std::unique_ptr<engine::RewardedAd> rewardedAd;
    engine::AdRequest rewardedAdsrequest;

    // The rewarded units: the network's published test unit, and the app's own.
    std::string testRewardedUnitId = engine::AdNetwork::kTestRewardedUnitId;
    std::string productionRewardedUnitId = "ca-app-pub-7193829464350617/2748105943";

    // How long a close without a reward waits for the reward to follow, in unscaled seconds.
    static constexpr float kRewardGraceSeconds = 0.5f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Shows the loaded ad and starts loading the next one at once. When no ad is ready, it
    // makes sure a load is under way and shows nothing. True when a show was asked of the
    // network (its outcome comes back through the handlers).
    bool ShowRewardedVideoAdsFunc();

    void RewardedHandleRewardedAdLoaded(engine::RewardedAd& sender, const engine::AdEventArgs& args);
    void RewardedHandleRewardedAdFailedToLoad(engine::RewardedAd& sender, const engine::AdErrorEventArgs& args);
    void RewardedHandleRewardedAdOpening(engine::RewardedAd& sender, const engine::AdEventArgs& args);
    void RewardedHandleRewardedAdFailedToShow(engine::RewardedAd& sender, const engine::AdErrorEventArgs& args);
    void RewardedHandleUserEarnedReward(engine::RewardedAd& sender, const engine::Reward& args);
    void RewardedHandleRewardedAdClosed(engine::RewardedAd& sender, const engine::AdEventArgs& args);

    // Where one rewarded exchange stands (for the state dump and tools).
    // Closing: the ad closed before its reward was told; waiting out the grace time.
    enum class Exchange { Idle, Requested, Loading, Showing, Rewarded, Ended, Closing };
    static const char* ExchangeName(Exchange e);  // "idle", "requested", ...
    Exchange exchange() const { return exchange_; }

private:
    bool FromOurAd(const engine::RewardedAd& sender, const char* what) const;
    void SilenceForAd();
    void ResetSoundIfOwed();
    void CallAdFail();
    void LoadNextAd();
    // The show is over: no notification of it counts any more; the fail handler hears of it.
    void EndShow(uint64_t impression);

    // The show whose close came before its reward (0: none), and the grace time it has left.
    uint64_t closeAwaitingReward_ = 0;
    float graceLeft_ = 0.0f;
    Exchange exchange_ = Exchange::Idle;
    // Impressions whose opening / reward / end (close or failure to show) has been handled.
    std::vector<uint64_t> opened_, rewarded_, ended_;
};
