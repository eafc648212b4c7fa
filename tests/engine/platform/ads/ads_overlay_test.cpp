// What the viewer sees of a rewarded ad: a moving video, the countdown, the close button a few
// seconds in, the end card, and a screen that takes every press away from the game below.
#include "AdsFixture.h"

#include "engine/platform/ads/AdOverlay.h"
#include "engine/ui/Widgets.h"

using adstest::AdsWorld;
using engine::AdNetwork;
using engine::AdOverlay;
using engine::RewardedAd;

namespace {

// Checks the ad's screen by finding the overlay's objects by name, reading their components and
// tapping where a player would. ShowAd loads an ad, shows it and runs one frame so that the
// overlay is up; the tests then let time pass and compare texts, active flags and positions. The
// lookup helpers return null when a piece is absent, which sets a missing object apart from one
// that is there but inactive.
class AdOverlayTest : public AdsWorld {
protected:
    engine::GameObject* Overlay() const { return engine::GameObject::Find(AdOverlay::kObjectName); }
    engine::Text* Countdown() const {
        engine::GameObject* o = Overlay();
        engine::Transform* pill = o ? o->transform()->Find("Countdown") : nullptr;
        engine::Transform* t = pill ? pill->Find("Text") : nullptr;
        return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
    }
    engine::GameObject* Child(const char* name) const {
        engine::Transform* t = Overlay() ? Overlay()->transform()->Find(name) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    void ShowAd(RewardedAd& ad) {
        LoadNow(ad);
        ad.Show();
        Frames(1);
    }
};

TEST_F(AdOverlayTest, TheCountdownRunsToTheRewardAndTheEndCardFollows) {
    RewardedAd ad(AdNetwork::kTestRewardedUnitId);
    ShowAd(ad);
    struct Step {
        double until;
        const char* countdown;
        bool closeButton, hint, endCard;
    };
    // The text gives the seconds left of a 5-second video, rounded up: at 0.5 there are 4.5 left,
    // shown as 5, and at 3.2 there are 1.8 left, shown as 2. The times keep clear of whole
    // seconds, so a frame more or less does not change the text.
    const Step steps[] = {
        {0.5, "Reward in 5", false, false, false},
        {1.2, "Reward in 4", false, false, false},
        {3.2, "Reward in 2", true, true, false},
        {4.5, "Reward in 1", true, true, false},
        {5.2, "Reward earned!", true, false, true},
    };
    // The moment the ad's own clock stood at zero. ShowAd has already used some of the video, so
    // each step waits only for what remains, such as 0.7 s between 0.5 and 1.2.
    const double shownAt = world.unscaledTime() - AdNetwork::OnScreen()->elapsedSeconds;
    for (const Step& s : steps) {
        Seconds(s.until - (world.unscaledTime() - shownAt));
        ASSERT_NE(Countdown(), nullptr);
        EXPECT_EQ(Countdown()->text, s.countdown) << s.until;
        EXPECT_EQ(Child("CloseButton")->activeSelf(), s.closeButton) << s.until;
        EXPECT_EQ(Child("CloseHint")->activeSelf(), s.hint) << s.until;
        EXPECT_EQ(Child("EndCard")->activeSelf(), s.endCard) << s.until;
    }
}

TEST_F(AdOverlayTest, TheVideoMoves) {
    RewardedAd ad(AdNetwork::kTestRewardedUnitId);
    ShowAd(ad);
    auto shapePositions = [&] {
        std::vector<engine::Vec2> out;
        engine::Transform* shapes = Overlay()->transform()->Find("Shapes");
        for (int i = 0; i < shapes->childCount(); ++i) {
            out.push_back(shapes->GetChild(i)->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition);
        }
        return out;
    };
    auto before = shapePositions();
    // Without a minimum, an overlay with no shapes would pass the check below with 0 equal to 0.
    ASSERT_GE(before.size(), 8u);
    Seconds(0.5);
    auto after = shapePositions();
    int moved = 0;
    // Adds one for each shape that has moved; the total must equal the number of shapes, so a
    // single still one fails the test.
    for (size_t i = 0; i < before.size(); ++i) moved += before[i] != after[i];
    EXPECT_EQ(moved, int(before.size()));
}

TEST_F(AdOverlayTest, TheAdCoversTheGameAndTakesItsPresses) {
    int gameClicks = 0;
    engine::GameObject* gameCanvas = engine::ui::MakeCanvas("GameCanvas", 5);
    engine::ui::MakeButton(gameCanvas->transform(), "Play", "PLAY", "PlayBtnFunc", [&] { ++gameClicks; },
                           engine::ui::Place::Center({0.0f, 0.0f}, {600.0f, 1000.0f}));
    RewardedAd ad(AdNetwork::kTestRewardedUnitId);
    ShowAd(ad);
    // The middle of the 720 by 1280 screen, inside the 600 by 1000 game button, so the tap would
    // count as a click if the ad let it through.
    const engine::Vec2 centre{360.0f, 640.0f};
    Tap(centre);
    EXPECT_EQ(gameClicks, 0);
    AdNetwork::CloseOnScreen();
    Frames(1);
    Tap(centre);
    // The same tap now lands, which shows that the overlay stopped the first one and not a
    // misplaced button.
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(AdOverlayTest, TheAdStaysOnScreenThroughASceneLoad) {
    world.RegisterScene(0, "A", [] { engine::GameObject::Create("a"); });
    world.RegisterScene(1, "B", [] { engine::GameObject::Create("b"); });
    world.LoadScene(0);
    RewardedAd ad(AdNetwork::kTestRewardedUnitId);
    ShowAd(ad);
    world.LoadScene(1);
    Frames(1);
    EXPECT_NE(Overlay(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("a"), nullptr);
    // Long enough for the close button to appear, so the press also shows that the overlay still
    // works after the scene change.
    Seconds(3.0);
    EXPECT_TRUE(Press(AdOverlay::kCloseHandler));
    EXPECT_FALSE(AdNetwork::OnScreen());
}

TEST_F(AdOverlayTest, EachImpressionPitchesAMadeUpProduct) {
    RewardedAd ad(AdNetwork::kTestRewardedUnitId);
    std::vector<std::string> titles;
    for (int i = 0; i < 3; ++i) {
        ShowAd(ad);
        engine::Transform* title = Overlay()->transform()->Find("Title");
        titles.push_back(title->gameObject()->GetComponent<engine::Text>()->text);
        // Frees the screen for the next pass, since a show is refused while another ad is up.
        AdNetwork::CloseOnScreen();
        Frames(1);
    }
    // Only neighbours are compared, so the first and third titles may be the same.
    EXPECT_NE(titles[0], titles[1]);
    EXPECT_NE(titles[1], titles[2]);
    for (const std::string& t : titles) EXPECT_FALSE(t.empty());
}

}  // namespace
