// The simulated network end to end: loads that take time, a show with its video, the reward
// only at the video's end, faults from the settings, and notifications delivered a frame
// later on the main thread, earned-reward before closed.
#include "AdsFixture.h"

#include "engine/platform/ads/AdOverlay.h"
#include "engine/platform/ads/MobileAds.h"

#include <memory>

using adstest::AdsWorld;
using adstest::Lines;
using adstest::Recorder;
using engine::AdNetwork;
using engine::RewardedAd;

namespace {

// Drives the simulated ad network through whole loads and shows and compares the lines the
// Recorder wrote with those expected. A test sets faults or delays in the shared AdNetwork
// settings, moves the world on by seconds or frames, then calls Take, which also empties the
// recorder for the next check. Show changes the ad's state at once while its notifications wait in
// a queue for a later frame, so several tests look both before and after Frames(1). Impression
// numbers run on across ads until AdNetwork::Reset.
constexpr const char* kUnit = AdNetwork::kTestRewardedUnitId;

class AdNetworkTest : public AdsWorld {};

TEST_F(AdNetworkTest, ALoadAnswersAfterItsTimeAndNeverInsideTheCall) {
    RewardedAd ad(kUnit);
    Recorder r;
    r.Attach(ad);
    ad.LoadAd({});
    EXPECT_EQ(ad.loadState(), engine::AdLoadState::Loading);
    EXPECT_TRUE(r.lines.empty());

    // The default load time is 1.5 seconds: at 1.4 nothing may have arrived, at 1.55 the answer
    // must be there.
    Seconds(1.4);
    EXPECT_FALSE(ad.IsLoaded());
    EXPECT_TRUE(r.lines.empty());
    Seconds(0.15);
    EXPECT_TRUE(ad.IsLoaded());
    EXPECT_EQ(r.Take(), Lines{"loaded"});
}

TEST_F(AdNetworkTest, LoadsFollowTheirUnitAndTheFaultSettings) {
    struct Case {
        const char* name;
        const char* unit;
        bool failLoads;
        const char* expected;
    };
    const Case cases[] = {
        {"test unit", kUnit, false, "loaded"},
        {"production-form unit", "ca-app-pub-1234567890123456/1234567890", false, "loaded"},
        {"no fill", kUnit, true, "failed to load: no fill"},
        {"malformed unit", "ca-app-pub-123/456", false, "failed to load: invalid request"},
        {"empty unit", "", false, "failed to load: invalid request"},
    };
    for (const Case& c : cases) {
        // Set on every pass because the settings outlive a case: the malformed unit comes right
        // after the no-fill case and has to fail for its form, not for a fault left switched on.
        AdNetwork::Settings().failLoads = c.failLoads;
        RewardedAd ad(c.unit);
        Recorder r;
        r.Attach(ad);
        LoadNow(ad);
        EXPECT_EQ(r.Take(), Lines{c.expected}) << c.name;
        EXPECT_EQ(ad.IsLoaded(), std::string(c.expected) == "loaded") << c.name;
    }
}

TEST_F(AdNetworkTest, ASecondLoadDuringALoadJoinsIt) {
    RewardedAd ad(kUnit);
    Recorder r;
    r.Attach(ad);
    ad.LoadAd({});
    Seconds(1.0);
    ad.LoadAd({});
    // This is 1.6 s after the first call, past its 1.5 s, while a load restarted by the second
    // call would run until 2.5 s. The 2 seconds further down reach 3.6 s, where a separate second
    // answer would have shown up.
    Seconds(0.6);  // the first load's time, not the second's
    EXPECT_EQ(r.Take(), Lines{"loaded"});
    Seconds(2.0);
    EXPECT_TRUE(r.lines.empty());
}

TEST_F(AdNetworkTest, AWatchedVideoEarnsItsRewardAtTheEndAndClosesWhenThePlayerSaysSo) {
    RewardedAd ad(kUnit);
    Recorder r;
    r.Attach(ad);
    LoadNow(ad);
    r.Take();

    ad.Show();
    EXPECT_FALSE(ad.IsLoaded());  // spent at once: no reload of its own
    EXPECT_TRUE(ad.isShowing());
    EXPECT_TRUE(r.lines.empty());
    Frames(1);
    EXPECT_EQ(r.Take(), Lines{"opening #1"});
    ASSERT_NE(engine::GameObject::Find(engine::AdOverlay::kObjectName), nullptr);

    // The close button has to appear between about 2.5 and 3.1 seconds in. The network's flag and
    // the overlay's button are checked apart, since one could change without the other.
    Seconds(2.5);
    ASSERT_TRUE(AdNetwork::OnScreen());
    EXPECT_FALSE(AdNetwork::OnScreen()->closeButtonShown);
    EXPECT_EQ(engine::UISystem::FindButton(engine::AdOverlay::kCloseHandler), nullptr);
    Seconds(0.6);
    EXPECT_TRUE(AdNetwork::OnScreen()->closeButtonShown);
    EXPECT_TRUE(r.lines.empty());

    Seconds(2.0);  // 5.1 s in
    EXPECT_EQ(r.Take(), Lines{"reward 10 coins #1"});
    EXPECT_TRUE(AdNetwork::OnScreen()->rewardEarned);
    Seconds(3.0);  // the end card waits for the player
    EXPECT_TRUE(r.lines.empty());
    ASSERT_TRUE(AdNetwork::OnScreen());

    ASSERT_TRUE(Press(engine::AdOverlay::kCloseHandler));
    // Press runs two frames of its own, one for the press and one for the release, so the close
    // has been delivered by the time it returns.
    EXPECT_EQ(r.Take(), Lines{"closed #1"});
    EXPECT_FALSE(AdNetwork::OnScreen());
    EXPECT_FALSE(ad.isShowing());
    Frames(1);  // the overlay's destruction ran at the end of the closing frame
    EXPECT_EQ(engine::GameObject::Find(engine::AdOverlay::kObjectName), nullptr);
    EXPECT_FALSE(ad.IsLoaded());
}

TEST_F(AdNetworkTest, ClosingBeforeTheEndGivesNoReward) {
    struct Case {
        const char* name;
        double closeEarlyAfter;  // the simulated viewer; negative: the player taps close at 3.5 s
        const char* expectedEnd;
    };
    for (Case c : {Case{"close button at 3.5 s", -1.0, "closed #1"}, Case{"viewer leaves at 2 s", 2.0, "closed #1"}}) {
        // Starts the impression count again, which is why both cases expect #1.
        AdNetwork::Reset();
        AdNetwork::Settings().closeEarlyAfterSeconds = c.closeEarlyAfter;
        RewardedAd ad(kUnit);
        Recorder r;
        r.Attach(ad);
        LoadNow(ad);
        r.Take();
        ad.Show();
        if (c.closeEarlyAfter < 0) {
            Seconds(3.5);
            ASSERT_TRUE(Press(engine::AdOverlay::kCloseHandler)) << c.name;
        } else {
            Seconds(2.05);
        }
        EXPECT_EQ(r.Take(), (Lines{"opening #1", c.expectedEnd})) << c.name;
        EXPECT_FALSE(AdNetwork::OnScreen()) << c.name;
        // Carries both cases past the video's 5 seconds, to 8.5 s and 7.05 s after the show, so a
        // reward still pending from the closed video would be heard here.
        Seconds(5.0);
        EXPECT_TRUE(r.lines.empty()) << c.name;
    }
}

TEST_F(AdNetworkTest, AViewerWhoLeavesAfterTheEndIsNoEarlyClose) {
    AdNetwork::Settings().closeEarlyAfterSeconds = 7.0;
    RewardedAd ad(kUnit);
    Recorder r;
    r.Attach(ad);
    LoadNow(ad);
    r.Take();
    ad.Show();
    // A leaving time beyond the video's 5 seconds must not cost the reward. At 6 s it has been
    // paid, and the ad is still up because the viewer's 7 s have not come.
    Seconds(6.0);
    EXPECT_EQ(r.Take(), (Lines{"opening #1", "reward 10 coins #1"}));
    EXPECT_TRUE(AdNetwork::OnScreen());
}

TEST_F(AdNetworkTest, ShowsThatCannotHappenFailBeforeOpening) {
    RewardedAd ad(kUnit);
    Recorder r;
    r.Attach(ad);

    ad.Show();  // nothing loaded
    Frames(1);
    // A refused show uses up an impression number too: #1 here, #2 for the failed video, #3 for
    // the other ad's opening, and so #4 for the last refusal.
    EXPECT_EQ(r.Take(), Lines{"failed to show #1: not ready"});

    AdNetwork::Settings().failShows = true;
    LoadNow(ad);
    r.Take();
    ad.Show();
    Frames(1);
    EXPECT_EQ(r.Take(), Lines{"failed to show #2: video failed"});
    // Unlike a refused show, one whose video fails spends the loaded ad, so it is loaded again
    // below.
    EXPECT_FALSE(ad.IsLoaded());
    EXPECT_FALSE(AdNetwork::OnScreen());

    AdNetwork::Settings().failShows = false;
    RewardedAd other(kUnit);
    LoadNow(ad);
    LoadNow(other);
    r.Take();
    other.Show();
    ad.Show();  // the screen is taken
    Frames(1);
    // The recorder is attached to ad alone, so the opening of other, #3, is not among these lines.
    EXPECT_EQ(r.Take(), Lines{"failed to show #4: already showing"});
    EXPECT_TRUE(ad.IsLoaded());  // a refused show does not spend the ad
}

TEST_F(AdNetworkTest, TheViewerControlsActOnTheAdOnScreen) {
    // With no ad on screen the controls have nothing to act on and report it by returning false.
    EXPECT_FALSE(AdNetwork::WatchToEndAndClose());
    EXPECT_FALSE(AdNetwork::CloseOnScreen());
    EXPECT_FALSE(AdNetwork::FailOnScreen());

    RewardedAd ad(kUnit);
    Recorder r;
    r.Attach(ad);
    struct Case {
        bool (*act)();
        Lines expected;
    };
    // The numbers run from 1 to 3 because nothing resets the network between passes. A failure
    // after the opening is told as a failed show under the same number, with no closed line.
    const Case cases[] = {
        {&AdNetwork::WatchToEndAndClose, {"opening #1", "reward 10 coins #1", "closed #1"}},
        {&AdNetwork::CloseOnScreen, {"opening #2", "closed #2"}},
        {&AdNetwork::FailOnScreen, {"opening #3", "failed to show #3: video failed"}},
    };
    for (const Case& c : cases) {
        // Each control ends the show, and showing has spent the ad, so every pass needs a new
        // load.
        LoadNow(ad);
        r.Take();
        ad.Show();
        Seconds(1.0);
        EXPECT_TRUE(c.act());
        EXPECT_FALSE(AdNetwork::OnScreen());
        Frames(1);
        EXPECT_EQ(r.Take(), c.expected);
    }
}

TEST_F(AdNetworkTest, TheRewardComesBeforeTheCloseEvenInOneFrame) {
    AdNetwork::Settings().closeButtonAfterSeconds = 0.0;
    RewardedAd ad(kUnit);
    Recorder r;
    r.Attach(ad);
    LoadNow(ad);
    r.Take();
    ad.Show();
    // Stops short of the 5-second end, so the reward is still to come and WatchToEndAndClose has
    // to queue both the reward and the close. Neither is heard until the next frame, and then the
    // reward must be first.
    Seconds(4.9);
    AdNetwork::WatchToEndAndClose();
    EXPECT_EQ(r.Take(), Lines{"opening #1"});
    Frames(1);
    EXPECT_EQ(r.Take(), (Lines{"reward 10 coins #1", "closed #1"}));
}

// Real networks may tell of the close first; the network can be set to do so, with the
// reward following the close by a set time (none when the viewer closed before the end).
TEST_F(AdNetworkTest, SetToTellTheCloseFirstTheRewardFollowsItByItsDelay) {
    struct Case {
        double after;
        Lines atClose, later;
    };
    // With 0 the reward comes in the same frame as the close but after it. With 0.25 it is still
    // missing one frame after the close and arrives within the 0.3 seconds that follow.
    const Case cases[] = {
        {0.0, {"closed #1", "reward 10 coins #1"}, {}},
        {0.25, {"closed #1"}, {"reward 10 coins #1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        AdNetwork::Reset();
        AdNetwork::Settings().rewardAfterCloseSeconds = c.after;
        RewardedAd ad(kUnit);
        Recorder r;
        r.Attach(ad);
        LoadNow(ad);
        r.Take();
        ad.Show();
        Seconds(5.1);
        EXPECT_EQ(r.Take(), Lines{"opening #1"}) << "no reward before the close";
        // The network already counts the reward as earned at the video's end; only the telling of
        // it is held back until the close.
        EXPECT_TRUE(AdNetwork::OnScreen()->rewardEarned);
        AdNetwork::CloseOnScreen();
        Frames(1);
        EXPECT_EQ(r.Take(), c.atClose);
        Seconds(0.3);
        EXPECT_EQ(r.Take(), c.later);
    }
    // Closed before its end, the video earns nothing, first or later.
    AdNetwork::Reset();
    AdNetwork::Settings().rewardAfterCloseSeconds = 0.1;
    RewardedAd ad(kUnit);
    Recorder r;
    r.Attach(ad);
    LoadNow(ad);
    r.Take();
    ad.Show();
    // Short of the 5-second end. The full second after the close gives a reward delayed by 0.1 s
    // ample time to show itself.
    Seconds(3.5);
    AdNetwork::CloseOnScreen();
    Seconds(1.0);
    EXPECT_EQ(r.Take(), (Lines{"opening #1", "closed #1"}));
}

TEST_F(AdNetworkTest, TheAdPlaysInRealTimeWhateverTheTimeScale) {
    RewardedAd ad(kUnit);
    Recorder r;
    r.Attach(ad);
    // At scale 0 anything counted in scaled time stands still, so a load answered after 1.55 s and
    // a reward after 5.1 s show that both run on unscaled time.
    world.SetTimeScale(0.0f);
    LoadNow(ad);
    ad.Show();
    Seconds(5.1);
    EXPECT_EQ(r.Take(), (Lines{"loaded", "opening #1", "reward 10 coins #1"}));
}

TEST_F(AdNetworkTest, NotificationsCausedByAHandlerWaitForTheNextFrame) {
    RewardedAd ad(kUnit);
    Recorder r;
    // Calls Show while the loaded notification is still being delivered; the opening it causes
    // must not slip into the same frame.
    ad.onAdLoaded.Add([&](RewardedAd& sender, const engine::AdEventArgs&) { sender.Show(); });
    r.Attach(ad);
    ad.LoadAd({});
    // Goes frame by frame to stop on the very frame that delivers the load; a longer run could
    // pass it and pick up the opening too. The limit of 200 frames is about 3.3 seconds, well over
    // the 1.5 a load takes.
    for (int i = 0; i < 200 && r.lines.empty(); ++i) Frames(1);
    EXPECT_EQ(r.Take(), Lines{"loaded"});
    Frames(1);
    EXPECT_EQ(r.Take(), Lines{"opening #1"});
}

TEST_F(AdNetworkTest, ADroppedAdHearsNothingMoreAndLeavesTheScreen) {
    auto ad = std::make_unique<RewardedAd>(kUnit);
    Recorder r;
    r.Attach(*ad);
    LoadNow(*ad);
    ad->Show();
    // The opening is queued but not yet delivered. Dropping the ad has to withdraw it and clear
    // the screen, and the 6 seconds below outlast the video to catch any later line.
    EXPECT_EQ(AdNetwork::QueuedNotifications(), 1u);
    ad.reset();
    EXPECT_EQ(AdNetwork::QueuedNotifications(), 0u);
    EXPECT_FALSE(AdNetwork::OnScreen());
    Seconds(6.0);
    EXPECT_EQ(r.Take(), Lines{"loaded"});
}

TEST_F(AdNetworkTest, AHandlerMayDropItsOwnAdMidDelivery) {
    auto ad = std::make_unique<RewardedAd>(kUnit);
    int later = 0;
    // Destroys the ad, and with it the event whose handlers are being run. Delivery has to stop
    // there, so the second handler is not called and later stays 0.
    ad->onAdLoaded.Add([&](RewardedAd&, const engine::AdEventArgs&) { ad.reset(); });
    ad->onAdLoaded.Add([&](RewardedAd&, const engine::AdEventArgs&) { ++later; });
    ad->LoadAd({});
    Seconds(2.0);
    EXPECT_EQ(ad, nullptr);
    EXPECT_EQ(later, 0);
}

TEST_F(AdNetworkTest, InitialisationCompletesOnALaterFrame) {
    int completions = 0;
    std::string description;
    engine::MobileAds::Initialize([&](const engine::InitializationStatus& s) {
        ++completions;
        description = s.description;
    });
    // The action must not run inside Initialize, so a caller can finish its own setup first; the
    // state turns to initialised by the next frame.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(engine::MobileAds::IsInitialized());
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(engine::MobileAds::IsInitialized());
    EXPECT_EQ(description, "simulated ad network ready");
    engine::MobileAds::Initialize({});  // an empty action is fine
    Frames(1);
    // Still 1: the first action is not kept and run again by a second Initialize.
    EXPECT_EQ(completions, 1);
}

TEST_F(AdNetworkTest, UnitIdentifiersHaveTheNetworksForm) {
    struct Case {
        const char* id;
        bool valid;
    };
    // A valid id is the lower-case prefix, 16 digits, a slash and 10 digits. The bad ones vary the
    // separator, the digit counts, a letter among the digits and the case of the prefix.
    const Case cases[] = {
        {"ca-app-pub-3940256099942544/5224354917", true},
        {"ca-app-pub-0000000000000000/0000000000", true},
        {"ca-app-pub-3940256099942544~5224354917", false},   // an app id, not a unit
        {"ca-app-pub-394025609994254/5224354917", false},    // 15 digits
        {"ca-app-pub-3940256099942544/52243549170", false},  // 11 digits
        {"ca-app-pub-394025609994254x/5224354917", false},
        {"CA-APP-PUB-3940256099942544/5224354917", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AdNetwork::IsValidUnitId(c.id), c.valid) << c.id;
}

}  // namespace
