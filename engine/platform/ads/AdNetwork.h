// The simulated ad network behind RewardedAd: its settings, its clock, its queue of
// notifications, and the one ad that can be on screen at a time. AdSystem drives it once per
// frame; tests, the debug tools and the scripted driver look at it and act on the ad on screen
// as a viewer would (watch it to the end, close it, or make it fail).
//
// Ad unit identifiers have the network's form "ca-app-pub-<16 digits>/<10 digits>"; a load
// for anything else fails with an "invalid ad unit" error, as the real network answers.
#pragma once

#include "engine/platform/ads/AdNetworkSettings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class RewardedAd;
struct AdRequest;

// The ad on screen, as the viewer sees it.
struct AdOnScreen {
    uint64_t impression = 0;
    uint64_t adId = 0;
    std::string adUnitId;
    double elapsedSeconds = 0.0;  // of video played
    double videoSeconds = 0.0;
    bool closeButtonShown = false;
    bool rewardEarned = false;
};

class AdNetwork {
public:
    AdNetwork() = delete;

    // The network's published test unit for rewarded videos: always fills, never pays.
    static constexpr const char* kTestRewardedUnitId = "ca-app-pub-3940256099942544/5224354917";

    static bool IsValidUnitId(std::string_view adUnitId);

    // Read at each load and show; changing them never disturbs an ad already on screen, except
    // closeEarlyAfterSeconds, which the viewer of the current video honours too.
    static AdNetworkSettings& Settings();

    // --- the frame (AdSystem) ---
    // Advances loads and the video on screen by `seconds` (unscaled: an ad plays in real time
    // whatever the game's time scale).
    static void Advance(double seconds);
    // Runs the handlers of every notification queued before this call, oldest first. Those
    // queued by the handlers themselves wait for the next delivery.
    static void DeliverNotifications();
    static size_t QueuedNotifications();

    // --- the ad on screen ---
    static std::optional<AdOnScreen> OnScreen();
    // The viewer plays the video to its end (the reward is earned) and closes it. False when
    // no ad is on screen.
    static bool WatchToEndAndClose();
    // The viewer closes the video now: before its end, no reward.
    static bool CloseOnScreen();
    // The video stops with an error: failed to show, no reward, no close.
    static bool FailOnScreen();

    // How many shows have been asked for in this run (the last impression number).
    static uint64_t ImpressionCount();

    // Forgets every ad's queued notifications, takes the video off the screen, the settings
    // back to their defaults, the impression count back to 0 and the SDK back to not
    // initialised (tests). Live RewardedAd
    // objects stay registered but fall back to not loaded.
    static void Reset();

private:
    friend class RewardedAd;
    friend class MobileAds;
    static void Register(RewardedAd* ad);
    static void Unregister(RewardedAd* ad);
    static void Load(RewardedAd& ad, const AdRequest& request);
    static void Show(RewardedAd& ad);
    static bool IsOnScreen(const RewardedAd& ad);
    static void QueueInitialization(std::function<void()> deliver);
    static bool Initialized();
};

}  // namespace engine
