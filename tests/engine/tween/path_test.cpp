/*
 * Builds named paths in a small world, looks them up through TweenPaths, and moves objects along
 * them with Tween. The fixture supplies the world and its tween system, and each test advances
 * time itself, by frames or by seconds, before it looks at the result. A path belongs to the
 * object that carries its TweenPath and leaves the registry with it.
 */
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenPaths.h"
#include "tween_fixture.h"

#include <gtest/gtest.h>

using namespace engine;
using TweenPathTest = tweentest::TweenTest;

namespace {

// Points become child objects at local positions, so origin shifts the whole path. The component
// is added last, when all the children are in place.
GameObject* MakePathFromChildren(const char* name, const std::vector<Vec3>& points, Vec3 origin = Vec3(0.0f)) {
    GameObject* path = GameObject::Create(name);
    path->transform()->SetPosition(origin);
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject* p = GameObject::Create("p" + std::to_string(i), path->transform());
        p->transform()->SetLocalPosition(points[i]);
    }
    path->AddComponent<TweenPath>(name);
    return path;
}

}  // namespace

TEST_F(TweenPathTest, TheRegistryGivesAPathsWorldPoints) {
    MakePathFromChildren("squarePath", {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, {10, 1, 0});
    GameObject* listed = GameObject::Create("line");
    // The other way to define a path: the points are handed straight to the component.
    listed->AddComponent<TweenPath>("verticalPath", std::vector<Vec3>{{0, 0, 0}, {0, 5, 0}});

    auto square = TweenPaths::Get("squarePath");
    ASSERT_EQ(square.size(), 4u);
    EXPECT_EQ(square[0], Vec3(10, 1, 0));
    // Point 2 is local (2, 0, 2) plus the origin (10, 1, 0).
    EXPECT_EQ(square[2], Vec3(12, 1, 2));
    EXPECT_EQ(TweenPaths::Get("verticalPath").size(), 2u);
    EXPECT_TRUE(TweenPaths::Has("squarePath"));

    // The path goes with its object.
    Destroy(listed);
    world.Advance(1);
    EXPECT_FALSE(TweenPaths::Has("verticalPath"));
}

TEST_F(TweenPathTest, AnUnknownPathIsEmptyAndLoggedOncePerName) {
    uint64_t mark = Debug::LastLineNumber();
    EXPECT_TRUE(TweenPaths::Get("noSuchPathHere").empty());
    // The repeated lookup must add no second log line.
    EXPECT_TRUE(TweenPaths::Get("noSuchPathHere").empty());
    auto lines = Debug::LinesSince(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("noSuchPathHere"), std::string::npos);

    GameObject* go = Make();
    Tween::FollowPath(go, "noSuchPathEither", {.time = 1});
    world.Advance(2);
    // No tween may stay behind waiting for a path that does not exist.
    EXPECT_EQ(Tween::Count(go), 0);
    EXPECT_EQ(go->transform()->position(), Vec3(0.0f));
}

TEST_F(TweenPathTest, FollowingAPathVisitsEachPointInOrder) {
    const std::vector<Vec3> corners = {{0, 0, 4}, {4, 0, 4}, {4, 0, 0}, {2, 3, -2}};
    MakePathFromChildren("trianglePath", corners);
    GameObject* go = Make({0, 0, 0});
    int done = 0;
    Tween::FollowPath(go, "trianglePath", {.time = 4, .onComplete = [&] { ++done; }});

    // Closest distance seen to each corner, starting huge so that the first frame replaces it. A
    // frame seldom lands exactly on a corner, hence the 0.15 allowed below.
    std::vector<float> nearest(corners.size(), 1e9f);
    std::vector<int> when(corners.size(), -1);
    // The frames must outlast the 4 second tween, or the end position and the completion count
    // would be checked too early.
    for (int frame = 0; frame < 260; ++frame) {
        world.Advance(1);
        Vec3 p = go->transform()->position();
        for (size_t i = 0; i < corners.size(); ++i) {
            float d = Distance(p, corners[i]);
            // Strictly less keeps the first frame of a tie, so resting on the last corner does not
            // move its time.
            if (d < nearest[i]) {
                nearest[i] = d;
                when[i] = frame;
            }
        }
    }
    for (size_t i = 0; i < corners.size(); ++i) {
        EXPECT_LT(nearest[i], 0.15f) << "point " << i;
        if (i > 0) {
            EXPECT_GT(when[i], when[i - 1]) << "point " << i;
        }
    }
    EXPECT_EQ(go->transform()->position(), corners.back());
    EXPECT_EQ(done, 1);
}

TEST_F(TweenPathTest, FollowPathCanFaceAlongTheWay) {
    MakePathFromChildren("horizontalPath", {{0, 0, 0}, {10, 0, 0}});
    GameObject* go = Make({0, 0, 0});
    Tween::FollowPath(go, "horizontalPath", {.time = 1, .orientToPath = true, .moveToPath = false});
    world.AdvanceSeconds(0.5);
    // The path runs along +x, so facing along it halfway through gives a forward x of 1.
    EXPECT_NEAR(go->transform()->forward().x, 1.0f, 1e-3f);
}

TEST_F(TweenPathTest, MoveToAPathPoint) {
    MakePathFromChildren("zigzag", {{0, 0, 0}, {1, 0, 1}, {-1, 0, 2}});
    GameObject* go = Make({5, 5, 5});
    // Indices start at 0, so 2 is the third point, (-1, 0, 2).
    Tween::MoveToPathPoint(go, "zigzag", 2, {.time = 0.5f});
    world.AdvanceSeconds(0.6);
    EXPECT_EQ(go->transform()->position(), Vec3(-1, 0, 2));

    uint64_t mark = Debug::LastLineNumber();
    // Index 7 is past the last point: the object stays put and one line is logged.
    Tween::MoveToPathPoint(go, "zigzag", 7, {.time = 0.5f});
    world.AdvanceSeconds(0.6);
    EXPECT_EQ(go->transform()->position(), Vec3(-1, 0, 2));
    EXPECT_EQ(Debug::LinesSince(mark).size(), 1u);
}
