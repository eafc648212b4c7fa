// The rewarded exchanges from the result screen's buttons through the simulated network and
// back into the gameplay controller: watched, closed early, failed to show, not loaded yet;
// the sound switched off and on around the ad; and notifications that arrive wrong.
#include "ServicesFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/Sfx.h"
#include "engine/platform/ads/AdOverlay.h"
#include "engine/platform/ads/MobileAds.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"

#include <gtest/gtest.h>

using servicestest::AdsScene;
using servicestest::Strings;
using testing_support::On;
using engine::AdNetwork;

namespace {

bool SoundIsOn() {
    return StaticChecks::musicOnOrOff == 1 && engine::Prefs::GetInt("musicOnOrOff", 1) == 1 &&
           !engine::Sfx::IsMuted() && engine::AudioListener::volume() == 1.0f;
}
// Silent while the ad plays, with the player's setting (in memory and saved) still on.
bool SilencedForTheAd() {
    return StaticChecks::musicOnOrOff == 1 && engine::Prefs::GetInt("musicOnOrOff", 1) == 1 &&
           !engine::Prefs::HasKey("musicOnOrOff") && engine::Sfx::IsMuted() &&
           engine::AudioListener::volume() == 0.0f;
}

// A failed attempt on an older level shows the coins button; 12 coins were collected.
void FailWithCoins(AdsScene& a) {
    a.gm().collectedCoins = 12;
    a.gm().GameoverCallFunc();
    a.Frames(1);
    a.TakeClicks();
    a.TakeLog();
}

// Presses the coins button and lets the opening arrive; returns the clicks of the button.
void PressCoins(AdsScene& a) {
    a.gm().coins2XBtnFunc();
    EXPECT_EQ(a.TakeClicks(), 1);  // the button's own click
    a.Frames(1);
}

TEST(RewardedAds, AWatchedCoinsAdGrantsOnceAndTheCloseOnlyLogs) {
    AdsScene a(3, 7);
    FailWithCoins(a);
    PressCoins(a);
    EXPECT_EQ(a.ads().exchange(), AdManager::Exchange::Showing);
    EXPECT_TRUE(a.ads().canResetSound);
    EXPECT_TRUE(SilencedForTheAd());
    EXPECT_TRUE(On(a.gm().soundOnBtn));  // the setting did not change
    EXPECT_EQ(a.TakeClicks(), 0);        // nor did anyone press its button
    EXPECT_EQ(a.TakeGameLog(), Strings{"HandleRewardedAdOpening event received"});

    a.Seconds(5.1);
    EXPECT_EQ(a.gm().collectedCoins, 60);
    EXPECT_EQ(a.gm().popUpMsgTxt->text, "Coins Successfully Added");
    EXPECT_EQ(StaticChecks::rewardedVideAdsWatchPurpose, "null");
    EXPECT_TRUE(a.ads().isRewardedVideoFullyWatched);
    EXPECT_FALSE(a.ads().canResetSound);
    EXPECT_TRUE(SoundIsOn());  // back on right after the reward, with the ad still up
    EXPECT_TRUE(AdNetwork::OnScreen());
    EXPECT_EQ(a.TakeClicks(), 0);
    // The next ad loaded while this one played.
    EXPECT_EQ(a.TakeGameLog(),
              (Strings{"HandleRewardedAdLoaded event received", "HandleRewardedAdRewarded event received for 10 coins"}));

    a.Seconds(1.0);
    ASSERT_TRUE(a.s.f.Press(engine::AdOverlay::kCloseHandler));
    EXPECT_EQ(a.TakeGameLog(),
              (Strings{"HandleRewardedAdClosed event received", "ad Failed Calls for some other purpose"}));
    EXPECT_EQ(a.gm().collectedCoins, 60);
    EXPECT_EQ(a.gm().popUpMsgTxt->text, "Coins Successfully Added");
    EXPECT_EQ(a.TakeClicks(), 0);
    EXPECT_EQ(a.ads().exchange(), AdManager::Exchange::Ended);

    a.gm().NextLevelBtnFunc();
    EXPECT_EQ(StaticChecks::totalCoins, 60);
}

TEST(RewardedAds, AnAdClosedEarlyGrantsNothingAndReportsTheFailure) {
    AdsScene a(3, 7);
    FailWithCoins(a);
    PressCoins(a);
    EXPECT_EQ(a.TakeClicks(), 0);  // the ad's silence is no press of the sound button
    a.Seconds(3.5);
    a.TakeLog();
    ASSERT_TRUE(a.s.f.Press(engine::AdOverlay::kCloseHandler));
    EXPECT_TRUE(SoundIsOn());  // at once: the ad is gone
    // The failure waits out the grace time for a reward that may still come.
    EXPECT_EQ(a.ads().exchange(), AdManager::Exchange::Closing);
    EXPECT_FALSE(On(a.gm().popUpMsgParent));
    a.Seconds(AdManager::kRewardGraceSeconds + 0.05);
    EXPECT_EQ(a.gm().collectedCoins, 12);
    EXPECT_EQ(a.gm().popUpMsgTxt->text, "Ad Failed");
    EXPECT_EQ(StaticChecks::rewardedVideAdsWatchPurpose, "coins2x");
    EXPECT_FALSE(a.ads().isRewardedVideoFullyWatched);
    EXPECT_EQ(a.TakeClicks(), 0);
    EXPECT_EQ(a.TakeGameLog(),
              (Strings{"HandleRewardedAdClosed event received",
                       "AdManager: no reward followed the close of rewarded ad #1; it counts as closed early"}));

    // The coins button is spent for this attempt, whatever the ad did.
    a.gm().coins2XBtnFunc();
    a.Seconds(6.0);
    EXPECT_FALSE(AdNetwork::OnScreen());
    EXPECT_EQ(a.gm().collectedCoins, 12);
}

TEST(RewardedAds, AViewerWhoLeavesEarlyIsAnEarlyClose) {
    AdsScene a(3, 7, {}, [](engine::AdNetworkSettings& n) { n.closeEarlyAfterSeconds = 2.0; });
    FailWithCoins(a);
    PressCoins(a);
    a.Seconds(2.0 + AdManager::kRewardGraceSeconds + 0.1);
    EXPECT_FALSE(AdNetwork::OnScreen());
    EXPECT_EQ(a.gm().popUpMsgTxt->text, "Ad Failed");
    EXPECT_EQ(a.gm().collectedCoins, 12);
    EXPECT_TRUE(SoundIsOn());
}

TEST(RewardedAds, AFailureToShowBeforeOpeningLeavesTheSoundAlone) {
    AdsScene a(3, 7, {}, [](engine::AdNetworkSettings& n) { n.failShows = true; });
    FailWithCoins(a);
    PressCoins(a);
    EXPECT_FALSE(AdNetwork::OnScreen());
    EXPECT_FALSE(a.ads().canResetSound);
    EXPECT_TRUE(SoundIsOn());
    EXPECT_EQ(a.TakeClicks(), 0);
    EXPECT_EQ(a.gm().popUpMsgTxt->text, "Ad Failed");
    EXPECT_EQ(StaticChecks::rewardedVideAdsWatchPurpose, "coins2x");
    EXPECT_EQ(a.TakeGameLog(), Strings{});  // the failed-to-show handler writes nothing
    EXPECT_EQ(a.ads().exchange(), AdManager::Exchange::Ended);
    // Nothing reached the screen: the offer stands, and the ad that failed is replaced.
    EXPECT_TRUE(a.gm().can2xCoins);
    EXPECT_EQ(a.ads().rewardedAd->loadState(), engine::AdLoadState::Loading);
}

TEST(RewardedAds, AFailureWhilePlayingSwitchesTheSoundBackOn) {
    AdsScene a(3, 7);
    FailWithCoins(a);
    PressCoins(a);
    EXPECT_TRUE(SilencedForTheAd());
    a.Seconds(1.0);
    EXPECT_EQ(game::services::DriverAdAction("fail"), "");
    a.Frames(1);
    EXPECT_TRUE(SoundIsOn());
    EXPECT_EQ(a.gm().popUpMsgTxt->text, "Ad Failed");
    EXPECT_EQ(a.gm().collectedCoins, 12);
}

TEST(RewardedAds, AShownAdHasTheNextOneLoadingAtOnce) {
    AdsScene a(7);
    AdManager& m = a.ads();
    StaticChecks::rewardedVideAdsWatchPurpose = "skiplevel";
    EXPECT_TRUE(m.ShowRewardedVideoAdsFunc());
    EXPECT_EQ(m.rewardedAd->loadState(), engine::AdLoadState::Loading);  // while this one plays
    a.Frames(1);
    ASSERT_TRUE(AdNetwork::OnScreen());
    EXPECT_EQ(game::services::DriverAdAction("close"), "");
    a.Seconds(AdManager::kRewardGraceSeconds + 0.1);
    a.TakeLog();
    a.Seconds(1.6);
    EXPECT_TRUE(m.rewardedAd->IsLoaded());

    const uint64_t shows = AdNetwork::ImpressionCount();
    EXPECT_TRUE(m.ShowRewardedVideoAdsFunc());
    a.Frames(1);
    EXPECT_TRUE(AdNetwork::OnScreen());
    EXPECT_EQ(AdNetwork::ImpressionCount(), shows + 1);
}

TEST(RewardedAds, NotLoadedThenLoaded) {
    // The first load fails; the button press finds nothing and starts a load; the press after
    // that load has finished shows the ad.
    AdsScene a(7, -1, {}, [](engine::AdNetworkSettings& n) { n.failLoads = true; });
    AdManager& m = a.ads();
    EXPECT_FALSE(m.rewardedAd->IsLoaded());
    AdNetwork::Settings().failLoads = false;
    a.gm().GameoverCallFunc();
    a.Frames(1);
    a.TakeClicks();

    a.gm().skipLevelBtnFunc();
    a.Frames(1);
    EXPECT_FALSE(AdNetwork::OnScreen());
    EXPECT_EQ(StaticChecks::rewardedVideAdsWatchPurpose, "skiplevel");
    EXPECT_EQ(m.exchange(), AdManager::Exchange::Loading);
    // The player is told, and the load is under way.
    EXPECT_TRUE(On(a.gm().popUpMsgParent));
    EXPECT_EQ(a.gm().popUpMsgTxt->text, "Ad Not Ready Yet, Please Try Again In A Moment");
    a.Seconds(1.6);
    EXPECT_TRUE(m.rewardedAd->IsLoaded());
    EXPECT_FALSE(AdNetwork::OnScreen());

    a.gm().skipLevelBtnFunc();
    a.Frames(1);
    EXPECT_TRUE(AdNetwork::OnScreen());
}

TEST(RewardedAds, WithTheSoundOffTheAdNeitherChangesNorRestoresIt) {
    AdsScene a(3, 7, [] { StaticChecks::musicOnOrOff = 0; });
    FailWithCoins(a);
    PressCoins(a);
    EXPECT_FALSE(a.ads().canResetSound);
    EXPECT_TRUE(SilencedForTheAd() || StaticChecks::musicOnOrOff == 0);
    EXPECT_EQ(game::services::DriverAdAction("watch"), "");
    a.Frames(1);
    EXPECT_EQ(a.gm().collectedCoins, 60);
    EXPECT_EQ(StaticChecks::musicOnOrOff, 0);
    EXPECT_TRUE(engine::Sfx::IsMuted());
    EXPECT_EQ(a.TakeClicks(), 0);
}

TEST(RewardedAds, ASkipRewardRaisesTheFlagThenSkipsAndTheNewSceneSaysSo) {
    AdsScene a(7, -1, [] { StaticChecks::totalCoins = 10; });
    a.gm().collectedCoins = 3;
    a.gm().GameoverCallFunc();
    a.Frames(1);
    a.gm().skipLevelBtnFunc();
    a.Frames(1);
    ASSERT_TRUE(AdNetwork::OnScreen());
    const int loads = a.s.f.gameplayLoads();

    a.Seconds(5.1);
    EXPECT_EQ(StaticChecks::rewardedVideAdsWatchPurpose, "null");
    EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 8);
    EXPECT_EQ(StaticChecks::currentLevel, 8);
    EXPECT_EQ(StaticChecks::totalCoins, 13);
    a.Frames(2);
    EXPECT_EQ(a.s.f.gameplayLoads(), loads + 1);
    // The new scene's set-up consumed the flag the reward raised before the skip.
    EXPECT_FALSE(StaticChecks::canShowLevelSkipPopup);
    EXPECT_EQ(a.gm().popUpMsgTxt->text, "Level Successfully Skiped");
    EXPECT_TRUE(SoundIsOn());
    EXPECT_TRUE(On(a.gm().soundOnBtn));

    // The ad outlived the reload; its close reaches the new controller and only logs.
    EXPECT_TRUE(AdNetwork::OnScreen());
    a.TakeLog();
    EXPECT_EQ(game::services::DriverAdAction("close"), "");
    a.Frames(1);
    EXPECT_EQ(a.TakeGameLog(),
              (Strings{"HandleRewardedAdClosed event received", "ad Failed Calls for some other purpose"}));
    EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 8);
}

TEST(RewardedAds, ARewardForNoKnownPurposeGrantsNothingButRestoresTheSound) {
    for (const char* purpose : {"null", "coins", ""}) {
        AdsScene a(3, 7);
        FailWithCoins(a);
        a.ads().ShowRewardedVideoAdsFunc();
        StaticChecks::rewardedVideAdsWatchPurpose = purpose;
        a.Frames(1);
        EXPECT_TRUE(SilencedForTheAd()) << purpose;
        EXPECT_EQ(game::services::DriverAdAction("watch"), "");
        a.Frames(1);
        EXPECT_EQ(a.gm().collectedCoins, 12) << purpose;
        EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 7) << purpose;
        EXPECT_TRUE(SoundIsOn()) << purpose;
        const Strings log = a.TakeGameLog();
        EXPECT_NE(std::find(log.begin(), log.end(), "current video ad watching purpose is not matching please check here"),
                  log.end())
            << purpose;
    }
}

// --- bad input: the handlers called as a misbehaving network would call them ---

TEST(RewardedAds, RepeatedAndLateNotificationsNeverGrantTwiceNorLeaveTheSoundOff) {
    AdsScene a(3, 7);
    FailWithCoins(a);
    AdManager& m = a.ads();
    engine::RewardedAd& ad = *m.rewardedAd;
    StaticChecks::rewardedVideAdsWatchPurpose = "coins2x";
    const engine::AdEventArgs show{41};
    const engine::Reward reward{41, 10.0, "coins"};

    m.RewardedHandleRewardedAdOpening(ad, show);
    m.RewardedHandleRewardedAdOpening(ad, show);
    EXPECT_TRUE(SilencedForTheAd());
    m.RewardedHandleUserEarnedReward(ad, reward);
    StaticChecks::rewardedVideAdsWatchPurpose = "coins2x";  // even if someone stored it again
    m.RewardedHandleUserEarnedReward(ad, reward);
    EXPECT_EQ(a.gm().collectedCoins, 60);
    m.RewardedHandleRewardedAdClosed(ad, show);
    m.RewardedHandleRewardedAdClosed(ad, show);
    m.RewardedHandleRewardedAdFailedToShow(ad, {41, engine::AdError::VideoFailed, "late"});
    EXPECT_TRUE(SoundIsOn());
    EXPECT_EQ(a.TakeClicks(), 0);
    // An opening that arrives after its show ended must not silence the game.
    m.RewardedHandleRewardedAdOpening(ad, show);
    EXPECT_TRUE(SoundIsOn());
    EXPECT_FALSE(m.canResetSound);
    // A reward after its show ended is not granted either.
    StaticChecks::rewardedVideAdsWatchPurpose = "coins2x";
    m.RewardedHandleUserEarnedReward(ad, {42, 10.0, "coins"});
    EXPECT_EQ(a.gm().collectedCoins, 300);  // a new show (42) is a new reward...
    m.RewardedHandleRewardedAdClosed(ad, {43});
    a.Seconds(AdManager::kRewardGraceSeconds + 0.05);  // the show ends when its grace runs out
    StaticChecks::rewardedVideAdsWatchPurpose = "coins2x";
    m.RewardedHandleUserEarnedReward(ad, {43, 10.0, "coins"});
    EXPECT_EQ(a.gm().collectedCoins, 300);  // ...but one whose show has ended is not
    // A close that beats its own reward within the grace time: granted once, no failure.
    a.gm().collectedCoins = 5;
    a.gm().PopUpMsgParentDisableFunc();
    m.RewardedHandleRewardedAdOpening(ad, {44});
    a.TakeLog();
    m.RewardedHandleRewardedAdClosed(ad, {44});
    EXPECT_TRUE(SoundIsOn());
    m.RewardedHandleUserEarnedReward(ad, {44, 10.0, "coins"});
    m.RewardedHandleRewardedAdClosed(ad, {44});
    a.Seconds(1.0);
    EXPECT_EQ(a.gm().collectedCoins, 25);
    EXPECT_TRUE(SoundIsOn());
    EXPECT_EQ(a.gm().popUpMsgTxt->text, "Coins Successfully Added");
    const Strings log = a.TakeGameLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "HandleRewardedAdClosed event received"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "ad Failed Calls for some other purpose"), 1);
}

TEST(RewardedAds, NotificationsFromAnotherAdAreIgnored) {
    AdsScene a(3, 7);
    FailWithCoins(a);
    engine::RewardedAd stranger(AdNetwork::kTestRewardedUnitId);
    StaticChecks::rewardedVideAdsWatchPurpose = "coins2x";
    a.ads().RewardedHandleUserEarnedReward(stranger, {1, 10.0, "coins"});
    a.ads().RewardedHandleRewardedAdOpening(stranger, {1});
    EXPECT_EQ(a.gm().collectedCoins, 12);
    EXPECT_TRUE(SoundIsOn());
}

TEST(RewardedAds, WithoutAGameplaySceneNothingCrashesAndTheSoundComesBack) {
    AdsScene a(3, 7);
    AdManager& m = a.ads();
    engine::RewardedAd& ad = *m.rewardedAd;
    m.RewardedHandleRewardedAdOpening(ad, {7});
    EXPECT_TRUE(SilencedForTheAd());
    // The gameplay scene goes (the manager stays), as between two scenes.
    for (GameplayManager* gm : engine::FindObjectsOfType<GameplayManager>(true)) {
        engine::DestroyImmediate(gm->gameObject());
    }
    ASSERT_EQ(GameplayManager::_instance(), nullptr);
    StaticChecks::rewardedVideAdsWatchPurpose = "skiplevel";
    m.RewardedHandleUserEarnedReward(ad, {7, 10.0, "coins"});
    m.RewardedHandleRewardedAdClosed(ad, {7});
    EXPECT_EQ(StaticChecks::rewardedVideAdsWatchPurpose, "null");
    EXPECT_TRUE(SoundIsOn());
    EXPECT_FALSE(m.canResetSound);
    // Without a scene the ad is silenced all the same, and the sound comes back at its close.
    m.RewardedHandleRewardedAdOpening(ad, {8});
    EXPECT_TRUE(m.canResetSound);
    EXPECT_TRUE(SilencedForTheAd());
    m.RewardedHandleRewardedAdClosed(ad, {8});
    EXPECT_FALSE(m.canResetSound);
    EXPECT_TRUE(SoundIsOn());
}

// --- the manager itself ---

TEST(RewardedAds, TheManagerIsMadeOnceAndOutlivesSceneReloads) {
    AdsScene a(3, 7);
    AdManager* m = AdManager::_instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->videoID, AdNetwork::kTestRewardedUnitId);
    EXPECT_TRUE(m->rewardedAd->IsLoaded());
    EXPECT_EQ(m->gameObject()->sceneIndex(), -1);
    EXPECT_TRUE(engine::MobileAds::IsInitialized());

    a.s.f.LoadGameplay();
    a.s.f.LoadGameplay();
    EXPECT_EQ(AdManager::_instance(), m);
    EXPECT_TRUE(m->rewardedAd->IsLoaded());
    EXPECT_EQ(engine::FindObjectsOfType<AdManager>().size(), 1u);
}

TEST(RewardedAds, TheUnitFollowsTheTestSetting) {
    AdsScene a(3, 7);
    engine::GameObject* prod = game::services::CreateAdManagerObject(false);
    AdManager* m = prod->GetComponent<AdManager>();
    EXPECT_EQ(m->videoID, m->productionRewardedUnitId);
    EXPECT_TRUE(AdNetwork::IsValidUnitId(m->productionRewardedUnitId));
    EXPECT_TRUE(AdNetwork::IsValidUnitId(m->testRewardedUnitId));
    EXPECT_NE(m->productionRewardedUnitId, m->testRewardedUnitId);
}

TEST(RewardedAds, ADriverActionNeedsAnAdOnScreen) {
    AdsScene a(3, 7);
    for (const char* action : {"watch", "close", "fail"}) {
        EXPECT_EQ(game::services::DriverAdAction(action), "no ad is on screen") << action;
    }
    EXPECT_NE(game::services::DriverAdAction("skip").find("use watch, close or fail"), std::string::npos);
}

}  // namespace
