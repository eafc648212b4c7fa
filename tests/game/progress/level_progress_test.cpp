// The level progress bar: set-up, spreading the triggers, following them, easing, colours.
#include "support/game/GameplayFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/ui/CornerGradient.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/progress/LevelProgress.h"
#include "game/progress/LevelProgressHandler.h"

#include <gtest/gtest.h>

using engine::Color;
using testing_support::GameplaySceneOptions;
using testing_support::On;
using testing_support::Scene;

namespace {

// Anything a test sets on the bar or its static fields before this call can be overwritten by the
// set-up, so tests change them afterwards unless the reset itself is being checked.
LevelProgressHandler& Bar(Scene& s) {
    s.f.Frames(1);  // the bar sets itself up when it starts
    return *LevelProgressHandler::_instance();
}

// Expects the widget to carry a CornerGradient, as the lookup result is used without a null check.
// It reports whether the gradient is switched on, not whether there is one.
bool GradientOn(const engine::Component* widget) {
    return widget->gameObject()->GetComponent<engine::CornerGradient>()->enabled();
}

// A progress trigger passing the bar's rider.
engine::Collider* TriggerAt(int percent) {
    // The percentage is a whole number that the bar turns into a fraction, so 40 becomes a fill of
    // 0.4. The tests hand the collider straight to OnTriggerEnter, so its position does not
    // matter.
    engine::GameObject* o = engine::GameObject::Create("trigger" + std::to_string(percent));
    o->tag = "levelprogress";
    o->AddComponent<LevelProgress>()->currentProgress = percent;
    return o->AddComponent<engine::BoxCollider>();
}

}  // namespace

TEST(LevelProgressBar, SetsItselfUpHiddenEmptyAndNumbered) {
    Scene s(12);
    // The fill target is static and can outlive a scene. A leftover value is planted here to show
    // that set-up clears it.
    LevelProgressHandler::currentFillAmount = 0.7f;
    LevelProgressHandler& bar = Bar(s);
    EXPECT_FLOAT_EQ(LevelProgressHandler::currentFillAmount, 0.0f);
    EXPECT_TRUE(bar.isOneBlockOfLevel);
    EXPECT_EQ(bar.currentBlockCountForInitialProgress, 0);
    EXPECT_FALSE(On(bar.levelProgressBarParent));
    EXPECT_FALSE(On(bar.lastLevelImage));
    EXPECT_TRUE(On(bar.levelProgressBarNextLevelTxt));
    EXPECT_EQ(bar.levelProgressBarCurrentLevelTxt->text, "12");
    EXPECT_EQ(bar.levelProgressBarNextLevelTxt->text, "13");
    EXPECT_FLOAT_EQ(bar.levelProgressBarFillImage->fillAmount(), 0.0f);
    EXPECT_EQ(LevelProgressHandler::currentProgressBarTheme,
              LevelProgressHandler::ProgressBarTheme::themeSingleColorStyleTwo2);

    s.gm().PlayBtnFunc();  // shown for the play
    EXPECT_TRUE(On(bar.levelProgressBarParent));
}

TEST(LevelProgressBar, NumbersShrinkForLongLevelNumbers) {
    struct Case {
        int level;
        float size;
        const char* next;
    };
    // The size follows the current level: 35 below 100, 30 from 100 to 999 and 25 from 1000 on.
    // The next number shares it even when it has one more digit, so level 99 shows "100" at 35 and
    // level 999 shows "1000" at 30.
    for (Case c : {Case{1, 35, "2"}, Case{99, 35, "100"}, Case{100, 30, "101"}, Case{999, 30, "1000"},
                   Case{1000, 25, "1001"}, Case{123456, 25, "123457"}}) {
        Scene s(c.level);
        LevelProgressHandler& bar = Bar(s);
        EXPECT_FLOAT_EQ(bar.levelProgressBarCurrentLevelTxt->fontSize, c.size) << c.level;
        EXPECT_FLOAT_EQ(bar.levelProgressBarNextLevelTxt->fontSize, c.size) << c.level;
        EXPECT_EQ(bar.levelProgressBarNextLevelTxt->text, c.next);
    }
}

TEST(LevelProgressBar, StackedTriggersAreSpreadEvenlyToTheHundredPercentMark) {
    struct Case {
        int triggers;
        float mark;
        std::vector<float> xs;
    };
    // The step is the mark divided by one less than the number of triggers: 30 / 3 = 10 for four,
    // and -8 / 4 = -2 for five, as the mark may lie on the negative side. A single trigger has no
    // gap to divide by and stays at 0, and no triggers give an empty list.
    for (const Case& c : {Case{4, 30.0f, {0, 10, 20, 30}}, Case{2, 30.0f, {0, 30}}, Case{5, -8.0f, {0, -2, -4, -6, -8}},
                          Case{1, 30.0f, {0}}, Case{0, 30.0f, {}}}) {
        GameplaySceneOptions options;
        options.progressTriggers = c.triggers;
        options.progressMarkX = c.mark;
        // The options go in with the scene because the bar spreads its triggers when it starts, on
        // the first frame.
        Scene s(3, 3, {}, options);
        LevelProgressHandler& bar = Bar(s);
        ASSERT_EQ(bar.levelProgressTriggers.size(), c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            const engine::Vec3 p = bar.levelProgressTriggers[i]->transform()->localPosition();
            EXPECT_FLOAT_EQ(p.x, c.xs[i]) << c.triggers << " triggers, #" << i;
            // Only x is spread. Height and depth come out the same for each trigger.
            EXPECT_FLOAT_EQ(p.y, 1.0f);
            EXPECT_FLOAT_EQ(p.z, 2.0f);
        }
    }
}

TEST(LevelProgressBar, TheFillEasesTowardTheLastTriggerPassedAndNeverOvershoots) {
    Scene s(3);
    LevelProgressHandler& bar = Bar(s);
    bar.OnTriggerEnter(TriggerAt(20));
    bar.OnTriggerEnter(TriggerAt(40));
    // The target is the value of the last trigger, 0.4, and not the sum of the two.
    EXPECT_FLOAT_EQ(LevelProgressHandler::currentFillAmount, 0.4f);

    float fill = bar.levelProgressBarFillImage->fillAmount();
    for (int frame = 0; frame < 600; ++frame) {
        s.f.Frames(1);
        // Each frame covers 1/60 of what is left, so the first one moves the fill from 0 to 0.4 /
        // 60, about 0.0067, and later steps shrink with the gap.
        const float expected = fill + (0.4f - fill) * (1.0f / 60.0f);
        const float now = bar.levelProgressBarFillImage->fillAmount();
        ASSERT_NEAR(now, expected, 1e-5f) << "frame " << frame;
        ASSERT_LE(now, 0.4f);
        fill = now;
    }
    // After 600 frames (59/60)^600 of the gap is left, about 0.00002 in fill, so the bar is all
    // but at its target.
    EXPECT_GT(fill, 0.39f);

    // Backward too: the target follows the last trigger passed.
    bar.OnTriggerEnter(TriggerAt(10));
    EXPECT_FLOAT_EQ(LevelProgressHandler::currentFillAmount, 0.1f);
    s.f.Frames(1);
    EXPECT_LT(bar.levelProgressBarFillImage->fillAmount(), fill);
}

TEST(LevelProgressBar, AFastFillTimeLandsOnTheTargetWithoutPassingIt) {
    Scene s(3);
    LevelProgressHandler& bar = Bar(s);
    // At 500 the share for one frame would be 500 / 60, about 8.3 times the gap, and would throw
    // the fill far past 0.6. The share has to be capped at the whole gap, which puts the bar
    // exactly on the target.
    bar.fillTime = 500.0f;
    bar.OnTriggerEnter(TriggerAt(60));
    s.f.Frames(1);
    EXPECT_FLOAT_EQ(bar.levelProgressBarFillImage->fillAmount(), 0.6f);
}

TEST(LevelProgressBar, OnlyProgressTriggersMoveTheTarget) {
    Scene s(3);
    LevelProgressHandler& bar = Bar(s);
    engine::Collider* other = TriggerAt(80);
    // The object keeps its LevelProgress component with 80 percent, so it is the tag alone that
    // makes the bar ignore it.
    other->gameObject()->tag = "coin";
    bar.OnTriggerEnter(other);
    EXPECT_FLOAT_EQ(LevelProgressHandler::currentFillAmount, 0.0f);

    // For a level in several blocks even a properly tagged trigger leaves the target where it was.
    bar.isOneBlockOfLevel = false;
    bar.OnTriggerEnter(TriggerAt(50));
    EXPECT_FLOAT_EQ(LevelProgressHandler::currentFillAmount, 0.0f);
}

TEST(LevelProgressBar, TheSingleColourLookPaintsTheDiscAndTheFill) {
    Scene s(3);
    LevelProgressHandler& bar = Bar(s);
    // An alpha other than 1 shows the difference between the two parts: the disc takes the colour
    // as given, at 0.4, while the fill is forced opaque.
    const Color c(0.2f, 0.6f, 0.3f, 0.4f);
    const Color trackBefore = bar.levelProgressBarUnFillImage->color;
    bar.LevelProgressBarSetSingleColorFunc(c);
    EXPECT_EQ(bar._current_Level_Color, c);
    EXPECT_EQ(bar.levelProgressBarCurrentLevelImage->color, c);
    EXPECT_EQ(bar.levelProgressBarFillImage->color, c.WithAlpha(1.0f));
    EXPECT_EQ(bar.levelProgressBarUnFillImage->color, trackBefore);
    EXPECT_EQ(bar.levelProgressBarCurrentLevelTxt->color, Color::Black());
    EXPECT_EQ(bar.levelProgressBarNextLevelTxt->color, Color::Black());
    // Gradients would tint the flat colour, so this look turns them off on the painted parts. The
    // current level's number is the one widget here that keeps its gradient.
    EXPECT_FALSE(GradientOn(bar.levelProgressBarNextLevelTxt.get()));
    EXPECT_FALSE(GradientOn(bar.levelProgressBarFillImage.get()));
    EXPECT_FALSE(GradientOn(bar.levelProgressBarUnFillImage.get()));
    EXPECT_FALSE(GradientOn(bar.levelProgressBarCurrentLevelImage.get()));
    EXPECT_TRUE(GradientOn(bar.levelProgressBarCurrentLevelTxt.get()));
    for (const auto* row : {&bar.filledLevelBlockImages, &bar.unfilledLevelBlockImages, &bar.currentLevelBlockImages}) {
        for (const auto& img : *row) EXPECT_FALSE(On(img));
    }
}

TEST(LevelProgressBar, TheRandomColoursLookKeepsTheSceneColours) {
    // The callback sets the skin flag early enough for the bar's set-up to read it: 1 gives the
    // multicolour look, 0 the single-colour one.
    Scene s(3, [] { StaticChecks::isRandomColorsSkinSelected = 1; });
    LevelProgressHandler& bar = Bar(s);
    EXPECT_EQ(LevelProgressHandler::currentProgressBarTheme,
              LevelProgressHandler::ProgressBarTheme::thememultiColorStyleZero0);
    const Color fillBefore = bar.levelProgressBarFillImage->color;
    const Color discBefore = bar.levelProgressBarCurrentLevelImage->color;
    const Color nextBefore = bar.levelProgressBarNextLevelTxt->color;
    // In this look the call leaves the fill, the disc and the next level's number alone. It still
    // turns the current number black and drops its gradient, while the fill keeps its own, the
    // reverse of the single-colour look.
    bar.LevelProgressBarSetSingleColorFunc(Color(0.2f, 0.6f, 0.3f, 1.0f));
    EXPECT_EQ(bar.levelProgressBarFillImage->color, fillBefore);
    EXPECT_EQ(bar.levelProgressBarCurrentLevelImage->color, discBefore);
    EXPECT_EQ(bar.levelProgressBarNextLevelTxt->color, nextBefore);
    EXPECT_EQ(bar.levelProgressBarCurrentLevelTxt->color, Color::Black());
    EXPECT_FALSE(GradientOn(bar.levelProgressBarCurrentLevelTxt.get()));
    EXPECT_TRUE(GradientOn(bar.levelProgressBarFillImage.get()));
}

// The look is switched on the main menu after the bar has set itself up; Play paints the bar
// in the look chosen now, not in the one of the last set-up.
TEST(LevelProgressBar, PlayPaintsTheBarInTheLookSwitchedOnTheMainMenu) {
    for (int chosen : {1, 0}) {
        SCOPED_TRACE(chosen);
        // Each pass starts in the opposite look, so the expected theme can only come from the
        // button press and not from set-up.
        Scene s(3, [&] { StaticChecks::isRandomColorsSkinSelected = 1 - chosen; });
        LevelProgressHandler& bar = Bar(s);
        const Color fillBefore = bar.levelProgressBarFillImage->color;
        s.gm().RandomColorSkinBtnFunc(chosen);
        s.gm().PlayBtnFunc();
        // Read after Play, so the index is the one in force once the bar has been painted.
        const Color key = s.gm().progressBarColorGradient.colorKeys[size_t(s.gm().progressBarColorNumber)].color;
        if (chosen == 1) {
            EXPECT_EQ(LevelProgressHandler::currentProgressBarTheme,
                      LevelProgressHandler::ProgressBarTheme::thememultiColorStyleZero0);
            // The multicolour look must leave the fill as it was before the switch, whatever key
            // colour the gradient holds.
            EXPECT_EQ(bar.levelProgressBarFillImage->color, fillBefore);
            EXPECT_TRUE(GradientOn(bar.levelProgressBarFillImage.get()));
        } else {
            EXPECT_EQ(LevelProgressHandler::currentProgressBarTheme,
                      LevelProgressHandler::ProgressBarTheme::themeSingleColorStyleTwo2);
            EXPECT_EQ(bar.levelProgressBarFillImage->color, key.WithAlpha(1.0f));
            EXPECT_FALSE(GradientOn(bar.levelProgressBarFillImage.get()));
        }
    }
}

TEST(LevelProgressBar, BlocksShowOnlyForALevelInSeveralBlocks) {
    Scene s(3);
    LevelProgressHandler& bar = Bar(s);
    bar.isOneBlockOfLevel = false;
    // The argument is the zero-based index of the current block: with 1, block 0 shows as filled,
    // block 1 as current and block 2 as still to come.
    bar.UpdateBlocksProgressFunc(1);
    EXPECT_TRUE(On(bar.filledLevelBlockImages[0]));
    EXPECT_FALSE(On(bar.filledLevelBlockImages[1]));
    EXPECT_TRUE(On(bar.currentLevelBlockImages[1]));
    EXPECT_TRUE(On(bar.unfilledLevelBlockImages[2]));
    bar.isOneBlockOfLevel = true;
    // The same call on a level of one block has to hide all three rows, including the images the
    // first call switched on.
    bar.UpdateBlocksProgressFunc(1);
    for (const auto* row : {&bar.filledLevelBlockImages, &bar.unfilledLevelBlockImages, &bar.currentLevelBlockImages}) {
        for (const auto& img : *row) EXPECT_FALSE(On(img));
    }
}
