// Scrolling lists: dragging moves the content, keeps it over the viewport, and turns a press on
// a list entry into a drag instead of a click.
#include "UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {
class ScrollList : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        // A 400x600 viewport centred on screen (y 340..940) over 15 entries of 100 units.
        scroll = ui::MakeScrollView(root(), "Skins", ui::Place::Center({0, 0}, {400, 600}), 1500, Color::White(), 24);
        for (int i = 0; i < 15; ++i) {
            ui::MakeButton(scroll->content->transform(), "Skin" + std::to_string(i), std::to_string(i), "SkinSelectBtnFunc",
                           i, [this](int n) { picked.push_back(n); }, ui::Place::Top({0, -10 - 100.0f * float(i)}, {360, 80}));
        }
        world.Advance(1);
    }
    void Drag(Vec2 from, Vec2 to, int steps) {
        Input::Push({InputEventType::PointerMove, from, {}});
        Input::Push({InputEventType::PointerDown, from, {}});
        world.Advance(1);
        for (int i = 1; i <= steps; ++i) {
            Input::Push({InputEventType::PointerMove, from + (to - from) * (float(i) / float(steps)), {}});
            world.Advance(1);
        }
        Input::Push({InputEventType::PointerUp, to, {}});
        world.Advance(1);
    }
    float ContentTop() const { return scroll->content->ScreenRect().max().y; }

    ScrollRect* scroll = nullptr;
    std::vector<int> picked;
};
}  // namespace

TEST_F(ScrollList, StartsAtTheTopAndEntriesAreClickable) {
    EXPECT_NEAR(ContentTop(), 940, kEps);
    Tap({360, 940 - 50});
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], 0);
    // Entries below the viewport are clipped away.
    EXPECT_EQ(UISystem::ButtonAt({360, 940 - 10 - 100 * 8 - 40}), nullptr);
}

TEST_F(ScrollList, DraggingUpScrollsAndDoesNotClick) {
    scroll->inertia = false;  // the content follows the finger exactly
    Drag({360, 500}, {360, 800}, 10);
    EXPECT_TRUE(picked.empty());
    EXPECT_NEAR(ContentTop(), 940 + 300, 1.0f);
    // Entry 3 now sits where entry 0 was.
    Tap({360, 940 - 50});
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], 3);
}

TEST_F(ScrollList, ContentStaysOverTheViewport) {
    Drag({360, 900}, {360, 400}, 5);  // pull down past the top
    world.Advance(30);
    EXPECT_NEAR(ContentTop(), 940, kEps);
    for (int i = 0; i < 4; ++i) Drag({360, 350}, {360, 930}, 3);  // push far past the bottom
    world.Advance(120);
    EXPECT_NEAR(scroll->content->ScreenRect().min().y, 340, kEps);
    EXPECT_NEAR(glm::length(scroll->velocity()), 0.0f, kEps);
}

TEST_F(ScrollList, AFlickGlidesOnAndSlowsDown) {
    Drag({360, 400}, {360, 600}, 2);
    const float afterRelease = ContentTop();
    EXPECT_GT(glm::length(scroll->velocity()), 100.0f);
    world.Advance(10);
    const float later = ContentTop();
    EXPECT_GT(later, afterRelease + 5.0f);
    world.Advance(300);
    EXPECT_LT(glm::length(scroll->velocity()), 1.0f + kEps);
}

TEST_F(ScrollList, ASmallWobbleIsStillAClick) {
    Input::Push({InputEventType::PointerMove, {360, 890}, {}});
    Input::Push({InputEventType::PointerDown, {360, 890}, {}});
    world.Advance(1);
    Input::Push({InputEventType::PointerMove, {364, 885}, {}});
    world.Advance(1);
    Input::Push({InputEventType::PointerUp, {364, 885}, {}});
    world.Advance(1);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_NEAR(ContentTop(), 940, kEps);
}

TEST_F(ScrollList, TheWheelOverTheListScrollsItAStepANotch) {
    Input::Push({InputEventType::PointerMove, {360, 640}, {}});
    InputEvent down{InputEventType::Wheel, {}, {}};
    down.wheel = -2.0f;  // towards the user: further down the list
    Input::Push(down);
    world.Advance(1);
    EXPECT_NEAR(ContentTop(), 940 + 2 * scroll->wheelStep, 1.0f);
    EXPECT_TRUE(picked.empty());
    // Away from the user goes back up, and no further than the top.
    InputEvent up{InputEventType::Wheel, {}, {}};
    up.wheel = 5.0f;
    Input::Push(up);
    world.Advance(2);
    EXPECT_NEAR(ContentTop(), 940, kEps);
}

TEST_F(ScrollList, TheWheelElsewhereLeavesTheListAlone) {
    Input::Push({InputEventType::PointerMove, {20, 100}, {}});  // below the viewport
    InputEvent turn{InputEventType::Wheel, {}, {}};
    turn.wheel = -3.0f;
    Input::Push(turn);
    world.Advance(1);
    EXPECT_NEAR(ContentTop(), 940, kEps);
}
