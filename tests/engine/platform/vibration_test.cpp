/*
 * Checks the record Vibration keeps of its requests: numbering, log lines, world time, a limited
 * history and the device callback. Sequence numbers are compared with a mark taken at the start of
 * a test, so they need not begin at a fixed value. Vibration is process-wide state and is reset
 * around each test.
 */
#include "engine/platform/Vibration.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class VibrationTest : public ::testing::Test {
protected:
    void SetUp() override { Vibration::Reset(); }
    void TearDown() override { Vibration::Reset(); }
};

TEST_F(VibrationTest, RequestsAreNumberedAndLogged) {
    uint64_t start = Vibration::LastSequence();
    uint64_t mark = Debug::LastLineNumber();
    Vibration::Vibrate(60);
    Vibration::Vibrate(25);
    Vibration::VibrateDefault();
    auto got = Vibration::Since(start);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].sequence, start + 1);
    EXPECT_EQ(got[0].milliseconds, 60);
    EXPECT_FALSE(got[0].isDefault);
    EXPECT_EQ(got[1].milliseconds, 25);
    EXPECT_TRUE(got[2].isDefault);
    EXPECT_EQ(got[2].sequence, start + 3);
    // Since excludes the mark itself: after start + 2 only start + 3 is left.
    EXPECT_EQ(Vibration::Since(start + 2).size(), 1u);
    EXPECT_TRUE(Vibration::Since(Vibration::LastSequence()).empty());
    EXPECT_EQ(Debug::LinesSince(mark), (std::vector<std::string>{"vibrate 60 ms", "vibrate 25 ms", "vibrate default"}));
}

TEST_F(VibrationTest, StampsTheWorldTimeForTheOverlay) {
    EXPECT_FALSE(Vibration::LastRequestTime().has_value());
    World world;
    // 30 frames at 60 per second make 0.5 seconds of world time.
    world.Advance(30, 60.0);
    Vibration::Vibrate(60);
    ASSERT_TRUE(Vibration::LastRequestTime().has_value());
    EXPECT_NEAR(*Vibration::LastRequestTime(), 0.5, 1e-6);
    world.Advance(30, 60.0);
    // The stamp belongs to the request, so it stays at 0.5 while the world moves on to 1.0.
    EXPECT_NEAR(*Vibration::LastRequestTime(), 0.5, 1e-6);
    Vibration::VibrateDefault();
    EXPECT_NEAR(*Vibration::LastRequestTime(), 1.0, 1e-6);
    EXPECT_NEAR(Vibration::Since(0).back().time, 1.0, 1e-6);
}

TEST_F(VibrationTest, KeepsTheRecentRequestsOnly) {
    uint64_t start = Vibration::LastSequence();
    for (int i = 0; i < 300; ++i) Vibration::Vibrate(i);
    auto got = Vibration::Since(start);
    // The history holds 256 requests. Of 300, the oldest 44 (0 to 43) are dropped, so the first
    // one left has 44 milliseconds.
    ASSERT_EQ(got.size(), 256u);
    EXPECT_EQ(got.front().milliseconds, 44);
    EXPECT_EQ(got.back().milliseconds, 299);
}

TEST_F(VibrationTest, DeviceHearsEveryRequest) {
    std::vector<int> heard;
    // -1 marks a default request in the test's own list, so it cannot be confused with a length.
    Vibration::SetDevice([&](const VibrationRequest& r) { heard.push_back(r.isDefault ? -1 : r.milliseconds); });
    Vibration::Vibrate(100);
    Vibration::VibrateDefault();
    EXPECT_EQ(heard, (std::vector<int>{100, -1}));
}

}  // namespace
