#include "engine/render/ResolutionScaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace engine;

namespace {

// Feeds `frames` frames of `ms` each; returns the scale after them.
float Feed(ResolutionScaler& s, double ms, int frames) {
    for (int i = 0; i < frames; ++i) s.Update(ms);
    return s.scale();
}

}  // namespace

TEST(ResolutionScaler, LateFramesLowerTheSceneAndItNeverGoesBelowTheFloor) {
    ResolutionScaler s;
    EXPECT_EQ(s.scale(), 1.0f);
    EXPECT_EQ(Feed(s, 16.0, 200), 1.0f) << "frames on time keep full resolution";
    const float once = Feed(s, 35.0, 20);
    EXPECT_LT(once, 0.8f) << "a frame twice the budget drops well below full at the first step";
    EXPECT_GE(once, s.settings.minScale);
    EXPECT_EQ(Feed(s, 100.0, 400), s.settings.minScale) << "never below the floor";
}

TEST(ResolutionScaler, ShortFramesBringFullResolutionBack) {
    ResolutionScaler s;
    Feed(s, 40.0, 100);
    ASSERT_LT(s.scale(), 1.0f);
    EXPECT_EQ(Feed(s, 8.0, 400), 1.0f);
}

TEST(ResolutionScaler, OneSlowFrameAmongOnTimeOnesChangesNothing) {
    ResolutionScaler s;
    for (int i = 0; i < 300; ++i) s.Update(i % 10 == 0 ? 120.0 : 15.0);
    EXPECT_EQ(s.scale(), 1.0f);
}

TEST(ResolutionScaler, UnderVsyncAStepUpIsTriedAndTakenBackIfItRunsLate) {
    ResolutionScaler s;
    Feed(s, 30.0, 40);
    const float low = s.scale();
    ASSERT_LT(low, 1.0f);
    // On time at the vsync interval: nothing says how much room there is, so a step up is
    // tried after a while.
    for (int i = 0; i < s.settings.retryFrames + s.settings.settleFrames && s.scale() == low; ++i) s.Update(16.7);
    const float tried = s.scale();
    ASSERT_GT(tried, low);
    // Too much for the step: back to where it was.
    EXPECT_EQ(Feed(s, 21.0, s.settings.settleFrames), low);
    // The next try waits longer than the first did.
    int waited = 0;
    while (s.scale() == low && waited < 10 * s.settings.retryFrames) {
        s.Update(16.7);
        ++waited;
    }
    EXPECT_GT(waited, s.settings.retryFrames + s.settings.settleFrames);
}

TEST(ResolutionScaler, FrameTimesThatAreNoTimesAreIgnored) {
    ResolutionScaler s;
    for (double bad : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        Feed(s, bad, 100);
    EXPECT_EQ(s.scale(), 1.0f);
}

// Without vsync a frame reports its real time: one a little over the budget is a frame missed
// and must lower the scene as surely as one far over it.
TEST(ResolutionScaler, FramesALittleOverTheBudgetLowerTheSceneToo) {
    ResolutionScaler s;
    EXPECT_EQ(Feed(s, s.settings.budgetMilliseconds * 0.98, 200), 1.0f) << "just on time: full resolution";
    EXPECT_LT(Feed(s, s.settings.budgetMilliseconds * 1.06, s.settings.settleFrames), 1.0f);
}

// A step up adds pixels, and frame time with them: the scene grows only when the frame would
// still fit, so it does not climb into late frames and drop back over and over.
TEST(ResolutionScaler, ItGrowsBackOnlyWhenTheLargerSceneWouldFit) {
    struct Case {
        const char* what;
        double ms;  // at the lowered scale
        bool grows;
    };
    for (const Case& c : {Case{"a third of the budget to spare", 10.0, true},
                          Case{"room, but not for 44% more pixels", 11.0, false},
                          Case{"on time", 16.0, false}}) {
        ResolutionScaler s;
        s.settings.retryFrames = 100000;  // no tries on the off chance (vsync's): only room counts
        Feed(s, 100.0, 200);
        const float low = s.scale();
        ASSERT_EQ(low, s.settings.minScale) << c.what;
        EXPECT_EQ(Feed(s, c.ms, 3 * s.settings.settleFrames) > low, c.grows) << c.what;
    }
}

// With the scene drawn smaller the frames shorten; the scaler must settle, not swing between
// two sizes, when the frame time follows the pixels drawn.
TEST(ResolutionScaler, AFrameThatFollowsItsPixelsSettlesAtOneSize) {
    ResolutionScaler s;
    s.settings.retryFrames = 100000;
    // 4 ms that do not shrink with the scene and 24 ms of pixels at full resolution.
    const auto frame = [](float scale) { return 4.0 + 24.0 * double(scale * scale); };
    std::vector<float> seen;
    for (int i = 0; i < 2000; ++i) {
        s.Update(frame(s.scale()));
        if (i >= 1000) seen.push_back(s.scale());
    }
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), *std::max_element(seen.begin(), seen.end()))
        << "one size once settled";
    EXPECT_LE(frame(seen.back()), s.settings.budgetMilliseconds) << "and its frames on time";
}
