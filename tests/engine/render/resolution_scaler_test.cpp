#include "engine/render/ResolutionScaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
