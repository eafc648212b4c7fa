// The end of an attempt: result screens, banking, the reward buttons and their handlers, the
// reload, and the progression events.
#include "support/game/GameplayFixture.h"

#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/InternetProbe.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"

#include <gtest/gtest.h>

#include <functional>

using testing_support::On;
using testing_support::Scene;
using Strings = std::vector<std::string>;

namespace {

// A result button can be visible and still refuse presses, so the tests check this flag apart from
// On. The component is used without a null check, so the object passed in must carry a Button.
bool Interactable(const engine::Ref<engine::GameObject>& button) {
    return button->GetComponent<engine::Button>()->interactable;
}

// Which of the four result buttons show, in the order next, replay, coins, skip.
std::string ResultButtons(GameplayManager& gm) {
    // Each visible button adds its word and a trailing space: next and coins together give "next
    // coins ", and no button at all gives an empty string. Expected strings have to keep that last
    // space.
    std::string out;
    if (On(gm.nextLevelBtn)) out += "next ";
    if (On(gm.replayBtn)) out += "replay ";
    if (On(gm.coins2xBtn)) out += "coins ";
    if (On(gm.skipLevelBtn)) out += "skip ";
    return out;
}

}  // namespace

TEST(LevelOutcome, CompletingTheNewestLevelUnlocksTheNextOne) {
    // With a single number the scene's level is also the highest unlocked one, so 7 is the newest
    // level here. Scene s(3, 7) would play an older level with 7 already unlocked.
    Scene s(7);
    GameplayManager& gm = s.gm();
    gm.collectedCoins = 12;
    // Raised by hand because control is off before Play; without this the EXPECT_FALSE below would
    // pass even if completing the level did not touch the flag.
    StaticChecks::canManualControl = true;
    gm.LevelCompletedFunc();

    EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 8);
    // The fallback of 0 differs from 8, so a match means the key was really stored.
    EXPECT_EQ(engine::Prefs::GetInt("HighestUnlockedLevel", 0), 8);
    EXPECT_EQ(gm.passOrFailTxt->text, "LEVEL 7 COMPLETED");
    EXPECT_TRUE(On(gm.passOrFailTxt));
    // Under the stars, why they were earned.
    EXPECT_TRUE(On(gm.XPercentCompletedTxt));
    EXPECT_NE(gm.XPercentCompletedTxt->text.find("kept"), std::string::npos) << gm.XPercentCompletedTxt->text;
    EXPECT_EQ(ResultButtons(gm), "next coins ");
    EXPECT_TRUE(On(gm.levelPassFailMenuParent));
    EXPECT_FALSE(StaticChecks::canManualControl);
    EXPECT_EQ(s.f.TakeAnalytics(), Strings{"complete 7"});

    // The counter first shows the plain number and takes its plus sign on the next frame, so the
    // first check has to come before Frames(1).
    EXPECT_EQ(gm.collectedCoinsTxt->text, "12");
    s.f.Frames(1);
    EXPECT_EQ(gm.collectedCoinsTxt->text, "+12");
}

TEST(LevelOutcome, CompletingAnOlderLevelChangesNoProgress) {
    Scene s(3, 7);
    s.gm().LevelCompletedFunc();
    EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 7);
    // The value in memory would stay 7 even if the same number were stored again; the missing key
    // shows that nothing was written.
    EXPECT_FALSE(engine::Prefs::HasKey("HighestUnlockedLevel"));
    EXPECT_EQ(s.gm().passOrFailTxt->text, "LEVEL 3 COMPLETED");
}

TEST(LevelOutcome, TheFailCardsWordsFitHowFarHeGot) {
    // The samples pin the words at these points only. A boundary could move between 0.2 and 0.5,
    // or between 0.5 and 0.75, without failing this test.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "GOOD TRY!"}, {0.2f, "GOOD TRY!"}, {0.5f, "HALFWAY THERE!"}, {0.75f, "SO CLOSE!"}, {0.95f, "SO CLOSE!"}};
    for (const auto& [progress, words] : cases) EXPECT_STREQ(GameplayManager::FailWordsFor(progress), words) << progress;
}

TEST(LevelOutcome, TheFailureScreenDependsOnWhetherTheLevelIsTheNewest) {
    struct Case {
        int level, highest, coins;
        const char* buttons;
    };
    // Without a coin collected there is nothing for the coins x5 to multiply: it is not offered.
    for (Case c : {Case{7, 7, 4, "replay skip "}, Case{3, 7, 4, "replay coins "}, Case{3, 7, 0, "replay "}}) {
        // Each case needs its own scene, because the game over below clears static flags that a
        // new set-up raises again.
        Scene s(c.level, c.highest);
        GameplayManager& gm = s.gm();
        StaticChecks::canManualControl = true;
        // The coins must be set before the game over, since the choice of buttons depends on the
        // count at that moment: on level 3, 4 coins offer the multiplier and 0 coins do not.
        gm.collectedCoins = c.coins;
        gm.GameoverCallFunc();
        EXPECT_EQ(ResultButtons(gm), c.buttons) << "level " << c.level;
        EXPECT_EQ(gm.passOrFailTxt->text, "TRY AGAIN");
        EXPECT_TRUE(On(gm.passOrFailTxt));
        EXPECT_TRUE(On(gm.levelPassFailMenuParent));
        EXPECT_FALSE(StaticChecks::canManualControl);
        EXPECT_FALSE(StaticChecks::canCheckForGameOver);
        EXPECT_EQ(s.f.TakeAnalytics(), Strings{"fail " + std::to_string(c.level)});
        EXPECT_EQ(s.f.TakeVibrations(), std::vector<int>{-1});  // the full, default vibration
    }
}

TEST(LevelOutcome, TwoDeathsInOneFrameMakeOneFailure) {
    Scene s(4);
    GameplayManager& gm = s.gm();
    gm.GameoverCallFunc();
    gm.GameoverCallFunc();
    // The third call comes a frame later, so the test covers a repeat across frames as well as one
    // within the same frame.
    s.f.Frames(1);
    gm.GameoverCallFunc();
    EXPECT_EQ(s.f.TakeAnalytics(), Strings{"fail 4"});
    EXPECT_EQ(s.f.TakeVibrations().size(), 1u);
}

TEST(LevelOutcome, WithVibrationOffAGameOverDoesNotVibrate) {
    // The lambda sets the static settings before the manager's set-up runs, so the scene starts
    // with vibration already off.
    Scene s(4, [] { StaticChecks::vibrateOnOrOff = 0; });
    s.gm().GameoverCallFunc();
    EXPECT_TRUE(s.f.TakeVibrations().empty());
}

TEST(LevelOutcome, NextBanksTheCoinsAndOpensTheNextLevel) {
    Scene s(5, [] { StaticChecks::totalCoins = 100; });
    GameplayManager& gm = s.gm();
    gm.LevelCompletedFunc();
    // Set after completion on purpose: the press banks whatever the counter holds at that time,
    // here 100 + 12 = 112.
    gm.collectedCoins = 12;
    // Drops the sounds made by completing the level, so the next list holds only those of the
    // press.
    s.f.TakeSounds();
    gm.NextLevelBtnFunc();
    EXPECT_FALSE(On(gm.nextLevelBtn));
    EXPECT_EQ(s.f.TakeSounds(), Strings{"ButtonClick"});
    EXPECT_EQ(StaticChecks::totalCoins, 112);
    EXPECT_EQ(engine::Prefs::GetInt("totalCoins", 0), 112);
    EXPECT_EQ(StaticChecks::currentLevel, 6);

    // Counted after the press and before the frame: the press changes the level number at once,
    // but the scene itself loads on the next frame.
    const int loads = s.f.gameplayLoads();
    s.f.Frames(1);
    EXPECT_EQ(s.f.gameplayLoads(), loads + 1);
    // The manager is fetched again through the fixture, because gm still refers to the one from
    // before the load.
    EXPECT_EQ(s.f.gm().currentLevelTxt->text, "Level 6");
    EXPECT_EQ(s.f.gm().collectedCoins, 0);
}

TEST(LevelOutcome, ReplayBanksTheCoinsOfALostAttemptAndPlaysTheSameLevel) {
    Scene s(5, [] { StaticChecks::totalCoins = 40; });
    GameplayManager& gm = s.gm();
    gm.collectedCoins = 9;
    gm.GameoverCallFunc();
    gm.ReplayBtnFunc();
    EXPECT_EQ(StaticChecks::totalCoins, 49);
    EXPECT_EQ(engine::Prefs::GetInt("totalCoins", 0), 49);
    s.f.Frames(1);
    EXPECT_EQ(StaticChecks::currentLevel, 5);
    EXPECT_EQ(s.f.gm().currentLevelTxt->text, "Level 5");
    EXPECT_TRUE(StaticChecks::canCheckForGameOver);  // a clean attempt
}

TEST(LevelOutcome, BankingNeverWrapsTheStoredCoins) {
    // Only 47 coins fit below the 32-bit limit of 2147483647, so adding 500 has to stop there. A
    // plain addition would overflow by 453.
    Scene s(5, [] { StaticChecks::totalCoins = 2147483600; });
    s.gm().collectedCoins = 500;
    s.gm().ReplayBtnFunc();
    EXPECT_EQ(StaticChecks::totalCoins, 2147483647);
}

TEST(LevelOutcome, TheCoinsRewardMultipliesByFiveOncePerAttempt) {
    // Under this setting the reward is granted by the press itself, without an ad, so 12 coins
    // become 60 straight away.
    Scene s(3, 7, [] { StaticChecks::testingKPINoAds = true; });
    GameplayManager& gm = s.gm();
    gm.collectedCoins = 12;
    gm.LevelCompletedFunc();
    s.f.TakeSounds();

    gm.coins2XBtnFunc();
    EXPECT_EQ(s.f.TakeSounds(), Strings{"ButtonClick"});
    EXPECT_EQ(gm.collectedCoins, 60);
    EXPECT_EQ(gm.collectedCoinsTxt->text, "60");
    EXPECT_TRUE(On(gm.coins2xBtn));
    EXPECT_FALSE(Interactable(gm.coins2xBtn));
    EXPECT_EQ(gm.popUpMsgTxt->text, "Coins Successfully Added");
    EXPECT_EQ(StaticChecks::rewardedVideAdsWatchPurpose, "coins2x");

    // A direct call bypasses the button's interactable flag, so this checks that the handler
    // itself refuses. A second reward would make 300.
    gm.coins2XBtnFunc();
    EXPECT_EQ(gm.collectedCoins, 60);

    gm.NextLevelBtnFunc();
    EXPECT_EQ(StaticChecks::totalCoins, 60);
}

TEST(LevelOutcome, ACoinsPressWithNoAdToShowSaysSoAndKeepsTheOffer) {
    Scene s(3, 7);  // this scene has no ad manager: no ad can be shown
    GameplayManager& gm = s.gm();
    gm.GameoverCallFunc();
    gm.collectedCoins = 4;
    gm.coins2XBtnFunc();
    EXPECT_TRUE(gm.can2xCoins);
    EXPECT_EQ(gm.popUpMsgTxt->text, "Ad Not Ready Yet, Please Try Again In A Moment");
    EXPECT_EQ(gm.collectedCoins, 4);

    // An ad that was shown and then closed without a reward spends the offer.
    gm.can2xCoins = false;
    // AdFailFunc shows its message only for a purpose it knows; left at "null" it would just log.
    StaticChecks::rewardedVideAdsWatchPurpose = "coins2x";
    gm.AdFailFunc();
    EXPECT_EQ(gm.popUpMsgTxt->text, "Ad Failed");
    EXPECT_FALSE(gm.can2xCoins);
    // One that never reached the screen gives it back.
    gm.AdNotShownFunc();
    EXPECT_TRUE(gm.can2xCoins);
}

// Two presses can land before the scene swaps (a double tap within a frame, a slow load): the
// first exit banks, every later one is void.
TEST(LevelOutcome, TheResultScreenIsLeftOnceHoweverOftenItsExitsArePressed) {
    struct Case {
        const char* name;
        bool completed;
        std::function<void(GameplayManager&)> first, second;
        // These are the values expected after both presses. Every case starts on level 5 with 5 as
        // the highest unlocked, so 6 means one step forward and 5 means a replay.
        int level, highest;
    };
    const Case cases[] = {
        {"Next twice", true, [](GameplayManager& g) { g.NextLevelBtnFunc(); },
         [](GameplayManager& g) { g.NextLevelBtnFunc(); }, 6, 6},
        {"Replay twice", false, [](GameplayManager& g) { g.ReplayBtnFunc(); },
         [](GameplayManager& g) { g.ReplayBtnFunc(); }, 5, 5},
        {"Next then Replay", true, [](GameplayManager& g) { g.NextLevelBtnFunc(); },
         [](GameplayManager& g) { g.ReplayBtnFunc(); }, 6, 6},
        {"two granted skips", false, [](GameplayManager& g) { g.SkipLevelAdPassFunc(); },
         [](GameplayManager& g) { g.SkipLevelAdPassFunc(); }, 6, 6},
        {"Replay then a granted skip", false, [](GameplayManager& g) { g.ReplayBtnFunc(); },
         [](GameplayManager& g) { g.SkipLevelAdPassFunc(); }, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s(5, [] { StaticChecks::totalCoins = 100; });
        GameplayManager& gm = s.gm();
        if (c.completed) {
            gm.LevelCompletedFunc();  // the newest level: 6 is unlocked here
        } else {
            gm.GameoverCallFunc();
        }
        gm.collectedCoins = 12;
        c.first(gm);
        c.second(gm);
        // One banking gives 100 + 12 = 112; a second would give 124. Level and unlock mark are
        // checked next, because a repeated skip could also move them on to 7.
        EXPECT_EQ(StaticChecks::totalCoins, 112);
        EXPECT_EQ(engine::Prefs::GetInt("totalCoins", 0), 112);
        EXPECT_EQ(StaticChecks::currentLevel, c.level);
        EXPECT_EQ(StaticChecks::HighestUnlockedLevel, c.highest);
        const int loads = s.f.gameplayLoads();
        // Two frames leave room for a second load to show up, so the count proves that both
        // presses led to one load.
        s.f.Frames(2);
        EXPECT_EQ(s.f.gameplayLoads(), loads + 1);
        EXPECT_EQ(s.f.gm().currentLevelTxt->text, "Level " + std::to_string(c.level));
    }
}

TEST(LevelOutcome, WithoutInternetTheRewardButtonsDoNothingMore) {
    // With this setting an online press would pay at once, so unchanged coins below show that the
    // connection is checked before the reward.
    Scene s(3, 7, [] { StaticChecks::testingKPINoAds = true; });
    GameplayManager& gm = s.gm();
    engine::InternetProbe::SetOverride(false);
    gm.collectedCoins = 5;
    gm.coins2XBtnFunc();
    EXPECT_TRUE(gm.can2xCoins);  // the check comes first
    EXPECT_EQ(gm.collectedCoins, 5);
    EXPECT_EQ(gm.popUpMsgTxt->text, "Please Check The Internet Connection");
    // "null" is an ordinary string that marks no pending ad, not a null pointer.
    EXPECT_EQ(StaticChecks::rewardedVideAdsWatchPurpose, "null");

    gm.skipLevelBtnFunc();
    EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 7);
    EXPECT_EQ(StaticChecks::rewardedVideAdsWatchPurpose, "null");
}

TEST(LevelOutcome, AGrantedSkipUnlocksBanksAndOpensTheNextLevelWithItsMessage) {
    Scene s(7, [] { StaticChecks::totalCoins = 10; });
    GameplayManager& gm = s.gm();
    gm.collectedCoins = 3;
    gm.GameoverCallFunc();
    // The press only records what the ad is for. The unlock, the banking and the level change wait
    // for SkipLevelAdPassFunc.
    gm.skipLevelBtnFunc();
    EXPECT_EQ(StaticChecks::rewardedVideAdsWatchPurpose, "skiplevel");

    // What the ad manager does when the reward is earned.
    StaticChecks::rewardedVideAdsWatchPurpose = "null";
    // This static flag outlives the scene load, and the next set-up turns it into the pop-up
    // checked at the end.
    StaticChecks::canShowLevelSkipPopup = true;
    gm.SkipLevelAdPassFunc();
    EXPECT_FALSE(Interactable(gm.coins2xBtn));
    EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 8);
    EXPECT_EQ(engine::Prefs::GetInt("HighestUnlockedLevel", 0), 8);
    EXPECT_EQ(StaticChecks::totalCoins, 13);
    EXPECT_EQ(StaticChecks::currentLevel, 8);

    s.f.Frames(1);
    GameplayManager& next = s.f.gm();
    EXPECT_EQ(next.currentLevelTxt->text, "Level 8");
    EXPECT_TRUE(On(next.popUpMsgParent));
    EXPECT_EQ(next.popUpMsgTxt->text, "Level Successfully Skiped");
}

TEST(LevelOutcome, UnderTheNoAdsSettingTheSkipIsImmediateAndSilent) {
    Scene s(7, [] { StaticChecks::testingKPINoAds = true; });
    s.gm().GameoverCallFunc();
    s.gm().skipLevelBtnFunc();
    // The press alone unlocks level 8, and as the pop-up flag is not raised on this path, the next
    // scene opens without a message.
    EXPECT_EQ(StaticChecks::HighestUnlockedLevel, 8);
    s.f.Frames(1);
    EXPECT_EQ(StaticChecks::currentLevel, 8);
    EXPECT_FALSE(On(s.f.gm().popUpMsgParent));
}

TEST(LevelOutcome, TheSkipButtonMayAskAgainAfterAFailedAd) {
    Scene s(7);
    GameplayManager& gm = s.gm();
    gm.GameoverCallFunc();
    gm.skipLevelBtnFunc();
    gm.AdFailFunc();
    EXPECT_EQ(gm.popUpMsgTxt->text, "Ad Failed");
    // Overwritten so that the "skiplevel" read below can come only from the second press and not
    // be left over from the first.
    StaticChecks::rewardedVideAdsWatchPurpose = "other";
    gm.skipLevelBtnFunc();
    EXPECT_EQ(StaticChecks::rewardedVideAdsWatchPurpose, "skiplevel");
}

TEST(LevelOutcome, AFailedAdForNoPendingPurposeOnlyLogs) {
    // Purposes are matched whole: "coins" is not "coins2x", so it is treated like "null" and the
    // empty string.
    for (const char* purpose : {"null", "coins", ""}) {
        Scene s(3);
        // Cleared after the scene is built, so the message found below must come from the
        // AdFailFunc call.
        engine::Debug::Clear();
        StaticChecks::rewardedVideAdsWatchPurpose = purpose;
        s.gm().AdFailFunc();
        EXPECT_FALSE(On(s.gm().popUpMsgParent)) << purpose;
        EXPECT_TRUE(engine::Debug::Contains("ad Failed Calls for some other purpose")) << purpose;
    }
}

TEST(LevelOutcome, ProgressionEventsOncePerOutcomeAndOnlyWhenCollecting) {
    {
        Scene s(2);
        s.gm().PlayBtnFunc();
        s.gm().LevelCompletedFunc();
        EXPECT_EQ(s.f.TakeAnalytics(), (Strings{"start 2", "complete 2"}));
    }
    {
        // Play and the game over would otherwise give "start 2" and "fail 2"; with collection off
        // before set-up, neither is sent.
        Scene s(2, [] { StaticChecks::canCollectAnalyticsData = false; });
        s.gm().PlayBtnFunc();
        s.gm().GameoverCallFunc();
        EXPECT_TRUE(s.f.TakeAnalytics().empty());
    }
}

TEST(LevelOutcome, TheEventsCarryTheAppVersion) {
    Scene s(9);
    // Taken before the game over so that Since returns only newer events and earlier ones in the
    // process do not count.
    const uint64_t before = engine::Analytics::LastSequence();
    s.gm().GameoverCallFunc();
    const auto events = engine::Analytics::Since(before);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].progression01, engine::DeviceInfo::AppVersion());
    EXPECT_EQ(events[0].progression02, "9");
}
