// A rewarded video ad for one ad unit: load it, ask whether it is loaded, show it. The same
// object is loaded again after each show (a shown ad is spent: it reports not loaded until a
// new load finishes). Everything it reports comes back through its notifications, queued and
// delivered on the main thread by AdSystem once per frame.
//
// The network behind it is our simulated one (AdNetwork): loads take a while, a show puts a
// full-screen video on top of the game, and the reward comes only when the video has played
// to its end; the earned-reward notification comes before the closed one, unless the
// network is set to tell of the close first (AdNetworkSettings::rewardAfterCloseSeconds), as
// real networks sometimes do.
//
// Destroying the ad drops its queued notifications and takes its video off the screen.
#pragma once

#include "engine/platform/ads/AdEvent.h"
#include "engine/platform/ads/AdRequest.h"

#include <cstdint>
#include <string>

namespace engine {

enum class AdLoadState { NotLoaded, Loading, Loaded };

const char* AdLoadStateName(AdLoadState state);  // "not loaded", "loading", "loaded"

class RewardedAd {
public:
    explicit RewardedAd(std::string adUnitId);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    AdEvent<AdEventArgs> onAdLoaded;
    AdEvent<AdErrorEventArgs> onAdFailedToLoad;
    AdEvent<AdEventArgs> onAdOpening;
    AdEvent<AdErrorEventArgs> onAdFailedToShow;
    AdEvent<Reward> onUserEarnedReward;
    AdEvent<AdEventArgs> onAdClosed;

    // Starts fetching an ad; loaded or failed-to-load follows. A load asked for while one is
    // under way joins it (one notification). A load asked for while an ad is loaded replaces it.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loadState_ == AdLoadState::Loaded; }
    // Puts the loaded ad on screen: opening, then (earned reward,) closed; or failed to show
    // when nothing is loaded, another ad is on screen, or the network fails it.
    void Show();

    AdLoadState loadState() const { return loadState_; }
    // This ad's video is on screen now.
    bool isShowing() const;
    const std::string& adUnitId() const { return adUnitId_; }
    // The impression number of the last Show call (0 before the first).
    uint64_t lastImpression() const { return lastImpression_; }
    // Unique for the run; what the network's queue refers to the ad by.
    uint64_t id() const { return id_; }

private:
    friend class AdNetwork;
    std::string adUnitId_;
    uint64_t id_ = 0;
    AdLoadState loadState_ = AdLoadState::NotLoaded;
    double loadRemaining_ = 0.0;  // seconds until the running load answers
    bool loadWillFail_ = false;
    int loadErrorCode_ = 0;
    std::string loadError_;
    uint64_t lastImpression_ = 0;
};

}  // namespace engine
