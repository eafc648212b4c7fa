// The rewarded ads as a player meets them: the whole game headless, driven by scripts, with
// the ad network's faults chosen on the command line.
#include "engine/audio/AudioListener.h"
#include "engine/audio/Sfx.h"
#include "support/ScratchDir.h"
#include "support/game/DumpQueries.h"
#include "support/game/HostSession.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::HostSession;
using testing_support::RunToDump;
using testing_support::Shows;
using testing_support::Logged;
using Json = nlohmann::json;

namespace {

// A lost attempt on level 2 of a game that reached level 3: the result screen offers Replay and
// coins x5 (the bot picks up a few coins first: without any, nothing is offered). Every ball
// is knocked off (the G key), and the death runs to its result screen.
const char* kFailOlderLevel =
    "wait 2\n"
    "press PlayBtnFunc\n"
    "wait 1.5\n"
    "autoplay 4\n"
    "key g\nkey g\nkey g\nkey g\nkey g\nkey g\nkey g\nkey g\nkey g\nkey g\nkey g\nkey g\nkey g\nkey g\n"
    "wait 2\n";

void OlderLevel(app::Options& o) {
    o.prefs = {{"HighestUnlockedLevel", 3}};
    o.level = 2;
}

std::string PopUp(const Json& dump) {
    return Shows(dump, "popUpMsgParent") ? dump["texts"]["popUpMsgTxt"].get<std::string>() : std::string("(none)");
}

}  // namespace

TEST(AdsPlayed, QuittingDuringAnAdLeavesTheSoundOnForTheNextLaunch) {
    testsupport::ScratchDir dir;
    {
        HostSession s(dir.path(), OlderLevel);
        ASSERT_TRUE(s.started());
        Json before = RunToDump(s, kFailOlderLevel);
        ASSERT_TRUE(Shows(before, "coins2xBtn")) << before["active"];
        Json during = RunToDump(s, "press coins2XBtnFunc\nframes 2\n");
        ASSERT_EQ(during["ad"]["state"], "showing");
        // Silent while the ad plays, but the player's setting is untouched, saved and in memory.
        EXPECT_TRUE(engine::Sfx::IsMuted());
        EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
        EXPECT_EQ(during["StaticChecks"]["musicOnOrOff"], 1);
        EXPECT_FALSE(during["prefs"].contains("musicOnOrOff")) << during["prefs"];
        s.Quit();  // the game is closed with the ad on screen
    }
    HostSession next(dir.path());
    ASSERT_TRUE(next.started());
    Json launch = RunToDump(next, "wait 2\n");
    EXPECT_EQ(launch["StaticChecks"]["musicOnOrOff"], 1);
    EXPECT_FALSE(engine::Sfx::IsMuted());
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST(AdsPlayed, AWatchedAdLeavesTheNextOneLoadingSoTheNextAttemptsPressShowsIt) {
    testsupport::ScratchDir dir;
    HostSession s(dir.path(), OlderLevel);
    ASSERT_TRUE(s.started());
    RunToDump(s, kFailOlderLevel);
    Json watched = RunToDump(s, "press coins2XBtnFunc\nframes 2\nad watch\nframes 2\n");
    EXPECT_EQ(PopUp(watched), "Coins Successfully Added");
    EXPECT_TRUE(Logged(watched, "HandleRewardedAdRewarded event received"));
    // The next ad was asked for when this one was shown.
    EXPECT_NE(watched["ad"]["network"], "not loaded") << watched["ad"];

    // The next attempt, lost the same way: its coins button shows an ad at once.
    Json again = RunToDump(s, std::string("press ReplayBtnFunc\n") + kFailOlderLevel + "press coins2XBtnFunc\nframes 2\n");
    EXPECT_EQ(again["ad"]["state"], "showing") << again["ad"];
    EXPECT_FALSE(again["ad"]["onScreen"].is_null());
}

TEST(AdsPlayed, AnAdNotLoadedYetSaysSoAndTheOfferWaitsForIt) {
    testsupport::ScratchDir dir;
    HostSession s(dir.path(), [](app::Options& o) {
        OlderLevel(o);
        o.adNetwork = engine::AdNetworkSettings{};
        o.adNetwork->loadSeconds = 30.0;
    });
    ASSERT_TRUE(s.started());
    RunToDump(s, kFailOlderLevel);
    Json early = RunToDump(s, "press coins2XBtnFunc\nframes 2\n");
    EXPECT_EQ(PopUp(early), "Ad Not Ready Yet, Please Try Again In A Moment");
    EXPECT_TRUE(early["ad"]["onScreen"].is_null());
    EXPECT_EQ(early["ad"]["network"], "loading");
    EXPECT_TRUE(early["GameplayManager"]["can2xCoins"]);

    Json later = RunToDump(s, "wait 30\npress coins2XBtnFunc\nframes 2\n");
    EXPECT_EQ(later["ad"]["state"], "showing") << later["ad"];
    EXPECT_FALSE(later["GameplayManager"]["can2xCoins"]);
}

// Each fault the simulated network can play, chosen by name on the command line, and what the
// player sees after pressing coins x5 and watching (or trying to watch) the ad.
TEST(AdsPlayed, EachAdNetworkCaseFromTheCommandLine) {
    struct Case {
        const char* name;
        const char* afterPress;  // script after the press
        const char* popUp;
        bool rewarded;
        bool offerStillUsable;
    };
    const Case cases[] = {
        {"normal", "ad watch\nframes 2\n", "Coins Successfully Added", true, false},
        // The close comes first and the reward a quarter second later: within the grace time.
        {"close-before-reward", "ad watch\nwait 1\n", "Coins Successfully Added", true, false},
        // No ad ever loads: nothing is shown, the player is told, the offer stands.
        {"load-fails", "wait 1\n", "Ad Not Ready Yet, Please Try Again In A Moment", false, true},
        // The show fails before anything reaches the screen: the offer stands.
        {"show-fails", "frames 2\n", "Ad Failed", false, true},
        // The viewer leaves two seconds in: the offer was used.
        {"close-early", "wait 3\n", "Ad Failed", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDir dir;
        std::vector<std::string> args{"brimvale", "--ad-network", c.name};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        app::ParseResult parsed = app::ParseCommandLine(int(argv.size()), argv.data());
        ASSERT_EQ(parsed.error, "");
        HostSession s(dir.path(), [&](app::Options& o) {
            OlderLevel(o);
            o.adNetwork = parsed.options.adNetwork;
        });
        ASSERT_TRUE(s.started());
        RunToDump(s, kFailOlderLevel);
        Json after = RunToDump(s, std::string("press coins2XBtnFunc\nframes 2\n") + c.afterPress);
        EXPECT_EQ(PopUp(after), c.popUp);
        EXPECT_EQ(Logged(after, "HandleRewardedAdRewarded event received"), c.rewarded);
        EXPECT_EQ(after["GameplayManager"]["can2xCoins"].get<bool>(), c.offerStillUsable);
        EXPECT_TRUE(after["ad"]["onScreen"].is_null());
        EXPECT_FALSE(engine::Sfx::IsMuted());
    }
}

TEST(AdsPlayed, ARewardLaterThanTheGraceTimeIsAFailureAndNeverGrantsAfterIt) {
    testsupport::ScratchDir dir;
    HostSession s(dir.path(), [](app::Options& o) {
        OlderLevel(o);
        o.adNetwork = engine::AdNetworkSettings{};
        o.adNetwork->rewardAfterCloseSeconds = 1.0;
    });
    ASSERT_TRUE(s.started());
    RunToDump(s, kFailOlderLevel);
    Json closing = RunToDump(s, "press coins2XBtnFunc\nframes 2\nad watch\nframes 2\n");
    EXPECT_EQ(closing["ad"]["state"], "closing");
    EXPECT_EQ(PopUp(closing), "(none)") << "no failure while the reward may still come";
    Json failed = RunToDump(s, "wait 0.6\n");
    EXPECT_EQ(PopUp(failed), "Ad Failed");
    Json late = RunToDump(s, "wait 1\n");
    EXPECT_FALSE(Logged(late, "HandleRewardedAdRewarded event received"));
    EXPECT_TRUE(Logged(late, "ignored a reward for rewarded ad"));
    EXPECT_EQ(PopUp(late), "Ad Failed");
}

// The reward told a quarter second after the close, and Replay pressed in between: the coins of
// the attempt that watched are banked five times over, once; the next attempt neither shows the
// grant nor loses its own offer.
TEST(AdsPlayed, ALateRewardAfterReplayGoesToTheAttemptThatWatched) {
    const std::string failWithCoins = kFailOlderLevel;
    testsupport::ScratchDir dir;
    HostSession s(dir.path(), [](app::Options& o) {
        OlderLevel(o);
        o.adNetwork = engine::AdNetworkSettings{};
        o.adNetwork->rewardAfterCloseSeconds = 0.25;
    });
    ASSERT_TRUE(s.started());
    Json lost = RunToDump(s, failWithCoins);
    const int coins = lost["GameplayManager"]["collectedCoins"];
    ASSERT_GT(coins, 0);
    ASSERT_TRUE(Shows(lost, "replayBtn"));

    Json replayed = RunToDump(s, "press coins2XBtnFunc\nframes 2\nad watch\npress ReplayBtnFunc\nwait 1\n");
    EXPECT_TRUE(Logged(replayed, "HandleRewardedAdRewarded event received"));
    EXPECT_EQ(replayed["StaticChecks"]["totalCoins"], coins * 5);
    EXPECT_EQ(replayed["prefs"]["totalCoins"], coins * 5);
    EXPECT_EQ(PopUp(replayed), "(none)");
    EXPECT_EQ(replayed["GameplayManager"]["collectedCoins"], 0);
    EXPECT_TRUE(replayed["GameplayManager"]["can2xCoins"]);

    // The next attempt, lost too: its coins x5 shows an ad, and the reward is its own.
    Json again = RunToDump(s, failWithCoins);
    const int more = again["GameplayManager"]["collectedCoins"];
    Json granted = RunToDump(s, "press coins2XBtnFunc\nframes 2\nad watch\nwait 1\n");
    EXPECT_EQ(PopUp(granted), "Coins Successfully Added");
    EXPECT_EQ(granted["GameplayManager"]["collectedCoins"], more * 5);
    Json banked = RunToDump(s, "press ReplayBtnFunc\nwait 1\n");
    EXPECT_EQ(banked["prefs"]["totalCoins"], coins * 5 + more * 5);
}

// The same for a skip: watched, then Replay pressed before the reward was told. The level he
// watched for is unlocked, once, and he plays the replay he chose.
TEST(AdsPlayed, ALateSkipAfterReplayUnlocksTheNextLevelAndKeepsTheReplay) {
    testsupport::ScratchDir dir;
    HostSession s(dir.path(), [](app::Options& o) {
        o.prefs = {{"HighestUnlockedLevel", 3}};
        o.level = 3;
        o.adNetwork = engine::AdNetworkSettings{};
        o.adNetwork->rewardAfterCloseSeconds = 0.25;
    });
    ASSERT_TRUE(s.started());
    Json lost = RunToDump(s, kFailOlderLevel);
    ASSERT_TRUE(Shows(lost, "skipLevelBtn")) << lost["active"];
    Json replayed = RunToDump(s, "press skipLevelBtnFunc\nframes 2\nad watch\npress ReplayBtnFunc\nwait 2\n");
    EXPECT_TRUE(Logged(replayed, "HandleRewardedAdRewarded event received"));
    EXPECT_EQ(replayed["StaticChecks"]["HighestUnlockedLevel"], 4);
    EXPECT_EQ(replayed["prefs"]["HighestUnlockedLevel"], 4);
    EXPECT_EQ(replayed["StaticChecks"]["currentLevel"], 3);
    EXPECT_EQ(PopUp(replayed), "(none)");
    EXPECT_FALSE(Shows(replayed, "levelPassFailMenuParent"));
}
