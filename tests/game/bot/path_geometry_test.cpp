// The bot's flat geometry: where a path runs and whether it brushes an obstacle.
#include "game/bot/LevelSurvey.h"
#include "game/bot/PathGeometry.h"

#include <gtest/gtest.h>

using engine::Bounds;
using engine::Vec3;
using namespace game::bot;

namespace {

// Bounds takes a centre and a full size, not half extents, so y runs from 0 to 1.
const Bounds kBlock(Vec3(0.0f, 0.5f, 10.0f), Vec3(2.0f, 1.0f, 1.0f));  // x -1..1, z 9.5..10.5

// The expected distance is measured from a to the point where the segment enters the box grown by
// the clearance. It is compared only when touches is true.
struct SegmentCase {
    const char* what;
    Vec3 a, b;
    float clearance;
    bool touches;
    float along;  // when it touches
};

}  // namespace

// With a clearance of 0.5 the near face moves from z 9.5 to 9.0 and the side from x 1 to 1.5, so a
// path at x 2.0 passes and one at 1.4 touches. The diagonal covers 2 m in x and 2 m in z before
// the corner, hence 2 times the root of 2.
TEST(PathGeometry, SegmentAgainstABoxKeepsTheClearance) {
    const SegmentCase cases[] = {
        {"straight through the middle", {0, 0, 0}, {0, 0, 20}, 0.0f, true, 9.5f},
        {"the clearance reaches out to meet it earlier", {0, 0, 0}, {0, 0, 20}, 0.5f, true, 9.0f},
        {"passing beside, clear", {2.0f, 0, 0}, {2.0f, 0, 20}, 0.5f, false, 0},
        {"passing beside within the clearance", {1.4f, 0, 0}, {1.4f, 0, 20}, 0.5f, true, 9.0f},
        {"stopping short", {0, 0, 0}, {0, 0, 8.9f}, 0.5f, false, 0},
        {"starting inside", {0, 0, 10}, {0, 0, 20}, 0.0f, true, 0.0f},
        {"diagonal across a corner", {-3.0f, 0, 7.5f}, {3.0f, 0, 13.5f}, 0.0f, true, 2.0f * 1.41421356f},
        {"heights do not matter", {0, 5, 0}, {0, 5, 20}, 0.0f, true, 9.5f},
        {"sideways, level with it", {-5, 0, 10}, {5, 0, 10}, 0.0f, true, 4.0f},
    };
    for (const SegmentCase& c : cases) {
        // No real distance is negative, so a hit that fails to write the result shows up as -1.
        float along = -1.0f;
        EXPECT_EQ(SegmentTouches(c.a, c.b, kBlock, c.clearance, along), c.touches) << c.what;
        if (c.touches) {
            EXPECT_NEAR(along, c.along, 1e-3f) << c.what;
        }
    }
}

TEST(PathGeometry, FirstContactCountsAlongTheWholePath) {
    // Out to the side, then across in front of the block, then up past it.
    const std::vector<Vec3> path{{5, 0, 0}, {5, 0, 9}, {-5, 0, 9}, {-5, 0, 20}};
    EXPECT_NEAR(FirstContact(path, kBlock, 0.0f), -1.0f, 1e-6f) << "the path never enters the block";
    // Grown by 0.6 the block spans x -1.6 to 1.6 and starts at z 8.9. The first leg is 9 m, and
    // the second goes from x 5 to 1.6, another 3.4 m.
    EXPECT_NEAR(FirstContact(path, kBlock, 0.6f), 9.0f + 3.4f, 1e-3f) << "the leg across passes 0.5 m in front";
    const std::vector<Vec3> through{{0, 0, 0}, {0, 0, 4}, {0, 0, 20}};
    // The contact lies 5.5 m into the second leg, and the 4 m of the first are added.
    EXPECT_NEAR(FirstContact(through, kBlock, 0.0f), 9.5f, 1e-3f);
    // An empty path is allowed and gives the same negative answer as a miss.
    EXPECT_LT(FirstContact({}, kBlock, 1.0f), 0.0f);
}

TEST(PathGeometry, PointsAlongAPath) {
    const std::vector<Vec3> path{{0, 0, 0}, {0, 0, 4}, {3, 0, 4}};
    EXPECT_FLOAT_EQ(PathLength(path), 7.0f);
    // 4 m use up the first leg and the fifth goes into the second, giving x 1. A distance beyond
    // the length, like 100, stops at the last point.
    const Vec3 mid = PointAlong(path, 5.0f);
    EXPECT_NEAR(mid.x, 1.0f, 1e-5f);
    EXPECT_NEAR(mid.z, 4.0f, 1e-5f);
    const Vec3 end = PointAlong(path, 100.0f);
    EXPECT_NEAR(end.x, 3.0f, 1e-5f);
    // The path is 7 m long, so 9 leaves 2 m to go on from x 3.
    const Vec3 past = PointAlongExtended(path, 9.0f);
    EXPECT_NEAR(past.x, 5.0f, 1e-5f) << "past the end it goes on the way the last leg went";
    EXPECT_NEAR(past.z, 4.0f, 1e-5f);
    EXPECT_NEAR(PointAlongExtended(path, 2.0f).z, 2.0f, 1e-5f);
}

TEST(LevelSurvey, MultiplierGateNames) {
    // The number must lie from 2 to 25 without a leading zero, followed by one small x and nothing
    // else.
    for (const char* good : {"2x", "9x", "10x", "25x"}) EXPECT_TRUE(IsMultiplierGateName(good)) << good;
    for (const char* bad : {"1x", "26x", "x", "3X", "02x", "100x", "2xx", "", "-3x", "x2"})
        EXPECT_FALSE(IsMultiplierGateName(bad)) << bad;
}
