// Buttons: bound handlers and their arguments, interactable flag, clicks through the input queue.
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"

#include <string>
#include <vector>

using namespace engine;
using namespace uitest;

namespace {
// On the 720 by 1280 test screen this covers x 210 to 510 and y 580 to 700, so a tap at {360, 640}
// hits its middle.
const ui::Place kCentre = ui::Place::Center({0, 0}, {300, 120});

// Reads the mouse button straight from the input, as game code would, to show whether a press on a
// button is still visible outside the UI.
struct WorldTapWatcher : Behaviour {
    int downs = 0;
    void Update() override {
        if (Input::GetMouseButtonDown(0)) ++downs;
    }
};
}  // namespace

// The three buttons lie on top of each other. That does no harm, since they are clicked by direct
// call and not by screen position.
TEST_F(UiWorld, HandlersReceiveTheirBoundArguments) {
    std::vector<std::string> calls;
    Button* none = ui::MakeButton(root(), "A", "A", "PlayBtnFunc", [&] { calls.push_back("play"); }, kCentre);
    // The number is kept in two forms: the handler receives it as an int, while the button reports
    // its argument as the text "0".
    Button* withInt = ui::MakeButton(root(), "B", "B", "SoundOnAndOffBtnFunc", 0,
                                     [&](int v) { calls.push_back("sound " + std::to_string(v)); }, kCentre);
    Button* withStr = ui::MakeButton(root(), "C", "C", "TweeterShareFunc", std::string("link"),
                                     [&](const std::string& s) { calls.push_back("tweet " + s); }, kCentre);
    struct Case {
        Button* button;
        ButtonArgument kind;
        const char* argument;
        const char* call;
    };
    const Case cases[] = {{none, ButtonArgument::None, "", "play"},
                          {withInt, ButtonArgument::Int, "0", "sound 0"},
                          {withStr, ButtonArgument::String, "link", "tweet link"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(c.button->argumentKind(), c.kind);
        EXPECT_EQ(c.button->argument(), c.argument);
        // Emptied before the click, so the size check below sees this button's call alone.
        calls.clear();
        EXPECT_TRUE(c.button->Click());
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], c.call);
    }
}

TEST_F(UiWorld, FindButtonByHandlerAndArgument) {
    for (int level = 1; level <= 5; ++level) {
        // The level is bound as an int but looked up as text below, so level 3 is found by "3".
        ui::MakeButton(root(), "Level" + std::to_string(level), std::to_string(level), "LevelSelectBtnFunc", level,
                       [](int) {}, ui::Place::Center({0, float(level) * 10}, {50, 50}));
    }
    Button* three = UISystem::FindButton("LevelSelectBtnFunc", "3");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->gameObject()->name, "Level3");
    EXPECT_EQ(UISystem::FindButton("LevelSelectBtnFunc", "9"), nullptr);
    EXPECT_EQ(UISystem::FindButton("LevelSelectBtnFunc", ""), nullptr);
    // Leaving the argument out matches on the handler name alone, so one of the five levels is
    // returned; which one is not checked.
    EXPECT_NE(UISystem::FindButton("LevelSelectBtnFunc"), nullptr);
    EXPECT_EQ(UISystem::FindButton("NoSuchFunc"), nullptr);
    // Only active buttons are found.
    three->gameObject()->SetActive(false);
    EXPECT_EQ(UISystem::FindButton("LevelSelectBtnFunc", "3"), nullptr);
}

TEST_F(UiWorld, ATapThroughTheInputQueueClicksOnceAndStillReachesTheWorld) {
    int clicks = 0;
    ui::MakeButton(root(), "Play", "PLAY", "PlayBtnFunc", [&] { ++clicks; }, kCentre);
    // Sits on a plain object outside the canvas.
    auto* watcher = GameObject::Create("Watcher")->AddComponent<WorldTapWatcher>();
    world.Advance(1);
    // The press and the release take one frame each, so the click is complete when this returns.
    Tap({360, 640});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(watcher->downs, 1);  // the UI does not swallow the press
    // Idle frames, to show that a finished click is not repeated.
    world.Advance(5);
    EXPECT_EQ(clicks, 1);

    // PushTap: press and release in successive frames.
    Input::PushTap({360, 640});
    // The tap is spread over successive frames, so a single advance would not be enough to see its
    // release.
    world.Advance(3);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiWorld, ButtonShowsPressedWhileHeld) {
    Button* b = ui::MakeButton(root(), "Play", "PLAY", "PlayBtnFunc", [] {}, kCentre);
    world.Advance(1);
    // The press carries its own position, so no move has to be sent first.
    Input::Push({InputEventType::PointerDown, {360, 640}, {}});
    world.Advance(1);
    EXPECT_TRUE(b->isPressed());
    Input::Push({InputEventType::PointerMove, {10, 10}, {}});
    world.Advance(1);
    EXPECT_FALSE(b->isPressed());  // dragged off: released look, no click on release
    Input::Push({InputEventType::PointerMove, {360, 640}, {}});
    world.Advance(1);
    // Leaving the button did not end the press: coming back while still holding shows it as
    // pressed again.
    EXPECT_TRUE(b->isPressed());
    Input::Push({InputEventType::PointerUp, {360, 640}, {}});
    world.Advance(1);
    EXPECT_FALSE(b->isPressed());
}

// One way of pressing and releasing: where the pointer goes down, where it comes up and how many
// clicks should result. The name becomes part of the test's name.
struct PressPath {
    const char* name;
    Vec2 down, up;
    int clicks;
};

// Adds a test parameter to the UI fixture, so that a fresh world and canvas are set up for each
// path.
class PressPaths : public UiWorld, public ::testing::WithParamInterface<PressPath> {};

TEST_P(PressPaths, ClickOnlyWhenPressAndReleaseAreOnTheButton) {
    const PressPath c = GetParam();
    int clicks = 0;
    ui::MakeButton(root(), "Play", "PLAY", "PlayBtnFunc", [&] { ++clicks; }, kCentre);
    // A click here adds 100 instead of 1, so a hit on the wrong button cannot pass for the right
    // one. It reaches from 100 to 220 above the bottom edge, and the release at y = 160 lands in
    // its middle.
    ui::MakeButton(root(), "Other", "OTHER", "OtherBtnFunc", [&] { clicks += 100; }, ui::Place::Bottom({0, 100}, {300, 120}));
    world.Advance(1);
    Input::Push({InputEventType::PointerMove, c.down, {}});
    Input::Push({InputEventType::PointerDown, c.down, {}});
    world.Advance(1);
    // The move gets a frame of its own, so the UI sees the pointer at the new place before the
    // release arrives.
    Input::Push({InputEventType::PointerMove, c.up, {}});
    world.Advance(1);
    Input::Push({InputEventType::PointerUp, c.up, {}});
    world.Advance(2);
    EXPECT_EQ(clicks, c.clicks);
}

// The last argument builds the test name from the parameter. GoogleTest wants such names unique
// and made of letters and digits, so a new path needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Buttons, PressPaths,
                         ::testing::Values(PressPath{"InsideInside", {360, 640}, {400, 660}, 1},
                                           PressPath{"InsideOutside", {360, 640}, {20, 20}, 0},
                                           PressPath{"OutsideInside", {20, 20}, {360, 640}, 0},
                                           PressPath{"ButtonToOtherButton", {360, 640}, {360, 160}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiWorld, NonInteractableButtonsIgnoreClicks) {
    int clicks = 0;
    Button* b = ui::MakeButton(root(), "Coins", "x5", "coins2XBtnFunc", [&] { ++clicks; }, kCentre);
    b->interactable = false;
    world.Advance(1);
    Tap({360, 640});
    // The flag holds for direct calls as well as for taps, and the return value tells the caller
    // that nothing was done.
    EXPECT_FALSE(b->Click());
    EXPECT_EQ(clicks, 0);
    // Still found (and visible): the driver can tell it is there but inert.
    EXPECT_EQ(UISystem::FindButton("coins2XBtnFunc"), b);

    b->interactable = true;
    Tap({360, 640});
    EXPECT_EQ(clicks, 1);

    // The button's own flag is true again at this point, so the group alone is what blocks the
    // click.
    b->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap({360, 640});
    EXPECT_FALSE(b->Click());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiWorld, AHandlerMayDestroyItsOwnButton) {
    int clicks = 0, listened = 0;
    // Declared before the button is made because the handler refers to it; it is set long before
    // the first click.
    Button* b = nullptr;
    b = ui::MakeButton(root(), "Next", "NEXT", "NextLevelBtnFunc", [&] {
        ++clicks;
        Destroy(b->gameObject());
        // Deactivates the button as well, while its click is still being handled.
        b->gameObject()->SetActive(false);
    }, kCentre);
    b->AddListener([&] { ++listened; });
    world.Advance(1);
    Tap({360, 640});
    world.Advance(2);
    EXPECT_EQ(clicks, 1);
    // The listener still has its turn after the handler has destroyed the button, so a click in
    // progress is carried through to the end.
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(UISystem::FindButton("NextLevelBtnFunc"), nullptr);
}

TEST_F(UiWorld, RebindingReplacesTheHandler) {
    int first = 0, second = 0;
    Button* b = ui::MakeButton(root(), "B", "B", "First", [&] { ++first; }, kCentre);
    // Replaces name, argument and handler together, and goes from a handler without an argument to
    // one that takes an int.
    b->Bind("Second", 7, [&](int v) { second += v; });
    EXPECT_EQ(b->handlerName(), "Second");
    EXPECT_EQ(b->argument(), "7");
    b->Click();
    EXPECT_EQ(first, 0);
    // The sum is 7 only if the new handler ran once and received the bound number.
    EXPECT_EQ(second, 7);
}
