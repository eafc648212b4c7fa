#include "game/services/AdManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/Sfx.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/ads/MobileAds.h"
#include "game/core/StaticChecks.h"
#include "game/core/AdOutcomes.h"

#include <algorithm>
#include <charconv>

namespace {

// Enough to recognise any repeat a network could plausibly send; older shows are long over.
constexpr size_t kRemembered = 32;

bool Seen(const std::vector<uint64_t>& list, uint64_t impression) {
    return std::find(list.begin(), list.end(), impression) != list.end();
}

void Remember(std::vector<uint64_t>& list, uint64_t impression) {
    list.push_back(impression);
    if (list.size() > kRemembered) list.erase(list.begin());
}

// A double the way the log has always printed rewards: "10", "2.5".
std::string Amount(double amount) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, amount);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

std::string Show(uint64_t impression) { return "rewarded ad #" + std::to_string(impression); }

}  // namespace

AdManager* AdManager::_instance() {
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<AdManager>();
    return _mainInstance.get();
}

const char* AdManager::ExchangeName(Exchange e) {
    switch (e) {
        case Exchange::Idle: return "idle";
        case Exchange::Requested: return "requested";
        case Exchange::Loading: return "loading";
        case Exchange::Showing: return "showing";
        case Exchange::Rewarded: return "rewarded";
        case Exchange::Ended: return "ended";
        case Exchange::Closing: return "closing";
    }
    return "?";
}

void AdManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    isRewardedVideoFullyWatched = false;
    videoID = isTestingAds ? testRewardedUnitId : productionRewardedUnitId;

    // The ad is owned here and dropped in OnDestroy, so no notification outlives the manager.
    rewardedAd = std::make_unique<engine::RewardedAd>(videoID);
    rewardedAd->onAdLoaded.Add([this](auto& s, const auto& a) { RewardedHandleRewardedAdLoaded(s, a); });
    rewardedAd->onAdFailedToLoad.Add([this](auto& s, const auto& a) { RewardedHandleRewardedAdFailedToLoad(s, a); });
    rewardedAd->onAdOpening.Add([this](auto& s, const auto& a) { RewardedHandleRewardedAdOpening(s, a); });
    rewardedAd->onAdFailedToShow.Add([this](auto& s, const auto& a) { RewardedHandleRewardedAdFailedToShow(s, a); });
    rewardedAd->onUserEarnedReward.Add([this](auto& s, const auto& a) { RewardedHandleUserEarnedReward(s, a); });
    rewardedAd->onAdClosed.Add([this](auto& s, const auto& a) { RewardedHandleRewardedAdClosed(s, a); });

    rewardedAdsrequest = engine::AdRequest{};
    rewardedAd->LoadAd(rewardedAdsrequest);
}

void AdManager::Start() {
    engine::MobileAds::Initialize([](const engine::InitializationStatus&) {});
}

void AdManager::OnDestroy() { rewardedAd.reset(); }

void AdManager::Update() {
    if (closeAwaitingReward_ == 0) return;
    // Unscaled: the game may be paused under the ad, and the network's clock is real time.
    graceLeft_ -= engine::Time::unscaledDeltaTime();
    if (graceLeft_ > 0.0f) return;
    const uint64_t impression = closeAwaitingReward_;
    engine::Debug::Log("AdManager: no reward followed the close of " + Show(impression) + "; it counts as closed early");
    EndShow(impression);
}

void AdManager::LoadNextAd() {
    if (!rewardedAd || rewardedAd->loadState() == engine::AdLoadState::Loading) return;
    rewardedAdsrequest = engine::AdRequest{};
    rewardedAd->LoadAd(rewardedAdsrequest);
}

bool AdManager::ShowRewardedVideoAdsFunc() {
    if (!rewardedAd) {
        engine::Debug::Log("AdManager: no rewarded ad exists yet (the manager has not woken); nothing shown");
        return false;
    }
    if (closeAwaitingReward_ != 0) {
        // Guard: the last show is not settled yet, and a new one would take its purpose.
        engine::Debug::Log("AdManager: " + Show(closeAwaitingReward_) + " is still waiting for its reward; nothing shown");
        return false;
    }
    if (rewardedAd->IsLoaded()) {
        exchange_ = Exchange::Requested;
        rewardedAd->Show();
        // A shown ad is spent: the next one loads while this one plays, so the next press
        // finds it ready.
        LoadNextAd();
        return true;
    }
    exchange_ = Exchange::Loading;
    LoadNextAd();
    engine::Debug::Log("AdManager: no rewarded ad is loaded yet; nothing shown, a load is under way");
    return false;
}

bool AdManager::FromOurAd(const engine::RewardedAd& sender, const char* what) const {
    if (rewardedAd && &sender == rewardedAd.get()) return true;
    engine::Debug::Log(std::string("AdManager: ignored a ") + what + " notification from an ad it does not own");
    return false;
}

void AdManager::RewardedHandleRewardedAdLoaded(engine::RewardedAd& sender, const engine::AdEventArgs&) {
    if (!FromOurAd(sender, "loaded")) return;
    engine::Debug::Log("HandleRewardedAdLoaded event received");
    if (exchange_ == Exchange::Loading) exchange_ = Exchange::Idle;
}

void AdManager::RewardedHandleRewardedAdFailedToLoad(engine::RewardedAd& sender, const engine::AdErrorEventArgs&) {
    if (!FromOurAd(sender, "failed-to-load")) return;
    if (exchange_ == Exchange::Loading) exchange_ = Exchange::Idle;
}

void AdManager::RewardedHandleRewardedAdOpening(engine::RewardedAd& sender, const engine::AdEventArgs& args) {
    if (!FromOurAd(sender, "opening")) return;
    // Guard: an opening after its ad ended would switch the sound off with nobody left to
    // switch it back on.
    if (Seen(ended_, args.impression)) {
        engine::Debug::Log("AdManager: ignored the opening of " + Show(args.impression) + ", which has already ended");
        return;
    }
    if (Seen(opened_, args.impression) || closeAwaitingReward_ == args.impression) {
        engine::Debug::Log("AdManager: ignored a repeated opening of " + Show(args.impression));
        return;
    }
    Remember(opened_, args.impression);
    exchange_ = Exchange::Showing;

    engine::Debug::Log("HandleRewardedAdOpening event received");
    if (StaticChecks::musicOnOrOff == 1) SilenceForAd();
    isRewardedVideoFullyWatched = false;
}

void AdManager::RewardedHandleUserEarnedReward(engine::RewardedAd& sender, const engine::Reward& args) {
    if (!FromOurAd(sender, "reward")) return;
    // Guards: one reward per show, and none once the show has ended (its failure has already
    // been reported to the player).
    if (Seen(rewarded_, args.impression)) {
        engine::Debug::Log("AdManager: ignored a second reward for " + Show(args.impression));
        return;
    }
    if (Seen(ended_, args.impression)) {
        engine::Debug::Log("AdManager: ignored a reward for " + Show(args.impression) + ", which has already ended");
        return;
    }
    Remember(rewarded_, args.impression);
    exchange_ = Exchange::Rewarded;

    engine::Debug::Log("HandleRewardedAdRewarded event received for " + Amount(args.amount) + " " + args.type);
    isRewardedVideoFullyWatched = true;

    std::string& purpose = StaticChecks::rewardedVideAdsWatchPurpose;
    if (purpose == "coins2x") {
        purpose = "null";
        // Guard: the gameplay scene may be between loads; the purpose is spent either way, so a
        // repeat can never grant it later.
        if (game::AdOutcomes* gm = game::AdOutcomes::Current()) {
            gm->CoinsDoubledByAd();
        } else {
            engine::Debug::Log("AdManager: the coins reward found no gameplay scene to go to");
        }
    } else if (purpose == "skiplevel") {
        purpose = "null";
        StaticChecks::canShowLevelSkipPopup = true;
        if (game::AdOutcomes* gm = game::AdOutcomes::Current()) {
            gm->LevelSkippedByAd();
        } else {
            engine::Debug::Log("AdManager: the skip-level reward found no gameplay scene to go to");
        }
    } else {
        engine::Debug::Log("current video ad watching purpose is not matching please check here");
    }
    ResetSoundIfOwed();
    // The close came first and waited for this reward: the show ends now, with nothing failed.
    if (closeAwaitingReward_ == args.impression) EndShow(args.impression);
}

void AdManager::RewardedHandleRewardedAdClosed(engine::RewardedAd& sender, const engine::AdEventArgs& args) {
    if (!FromOurAd(sender, "closed")) return;
    // Guard: one end per show, so a repeated close cannot show "Ad Failed" twice.
    if (Seen(ended_, args.impression) || closeAwaitingReward_ == args.impression) {
        engine::Debug::Log("AdManager: ignored a repeated end of " + Show(args.impression));
        return;
    }
    engine::Debug::Log("HandleRewardedAdClosed event received");
    ResetSoundIfOwed();
    if (Seen(rewarded_, args.impression)) {
        EndShow(args.impression);
        return;
    }
    // The reward may still be on its way: the failure waits for the grace time.
    if (closeAwaitingReward_ != 0) EndShow(closeAwaitingReward_);
    closeAwaitingReward_ = args.impression;
    graceLeft_ = kRewardGraceSeconds;
    exchange_ = Exchange::Closing;
}

void AdManager::EndShow(uint64_t impression) {
    if (closeAwaitingReward_ == impression) closeAwaitingReward_ = 0;
    Remember(ended_, impression);
    exchange_ = Exchange::Ended;
    CallAdFail();
}

void AdManager::RewardedHandleRewardedAdFailedToShow(engine::RewardedAd& sender, const engine::AdErrorEventArgs& args) {
    if (!FromOurAd(sender, "failed-to-show")) return;
    if (Seen(ended_, args.impression)) {
        engine::Debug::Log("AdManager: ignored a repeated end of " + Show(args.impression));
        return;
    }
    const bool neverOpened = !Seen(opened_, args.impression);
    if (closeAwaitingReward_ == args.impression) closeAwaitingReward_ = 0;
    ResetSoundIfOwed();
    // Nothing reached the screen: the player keeps the offer he pressed for.
    if (neverOpened) {
        if (game::AdOutcomes* gm = game::AdOutcomes::Current()) gm->AdNotShown();
    }
    EndShow(args.impression);
}

// The settings toggle would store the mute as the player's choice; the ad's silence must not
// outlive the ad, even when the game is closed under it.
void AdManager::SilenceForAd() {
    canResetSound = true;
    engine::AudioListener::SetVolume(0.0f);
    if (!engine::Sfx::IsMuted()) engine::Sfx::ToggleMute();
}

void AdManager::ResetSoundIfOwed() {
    if (!canResetSound) return;
    canResetSound = false;
    // Back to the player's setting, which nothing of the ad has changed.
    if (StaticChecks::musicOnOrOff != 1) return;
    engine::AudioListener::SetVolume(1.0f);
    if (engine::Sfx::IsMuted()) engine::Sfx::ToggleMute();
}

void AdManager::CallAdFail() {
    if (game::AdOutcomes* gm = game::AdOutcomes::Current()) {
        gm->AdFailed();
    } else {
        engine::Debug::Log("AdManager: no gameplay scene to report the ad's end to");
    }
}
