// Level objects that hop around a named path and spin or keep facing the father.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenSystem.h"
#include "game/behaviours/motion/RotateContinueTween.h"
#include "game/core/StaticChecks.h"
#include "game/player/PlayerController.h"
#include "game/player/pathCustomTween.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using Path = pathCustomTween::CustomPathTypes;

namespace {

// The tween system is built on the world, so the world is declared first and outlives it. Objects
// are destroyed in TearDown, while both are still there.
struct PathTween : ::testing::Test {
    World world;
    TweenSystem tweens{world};
    GameObject* father = nullptr;

    void SetUp() override {
        StaticChecks::ResetToLaunchValues();
        GameObject* square = GameObject::Create("square");
        square->AddComponent<TweenPath>("squarePath", std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
        // The father only needs to be found and to stand somewhere; his controller stays off.
        father = GameObject::Create("father");
        father->AddComponent<PlayerController>()->SetEnabled(false);
        father->transform()->SetPosition(Vec3(-20, 0, 5));
    }
    void TearDown() override { world.DestroyAllObjects(); }

    pathCustomTween* Make(bool usePath, bool selfRotate, int start = 0) {
        GameObject* o = GameObject::Create("saw");
        auto* spin = o->AddComponent<RotateContinueTween>();
        (void)spin;
        auto* p = o->AddComponent<pathCustomTween>();
        // Settings are written after the component is added and before the world first advances,
        // so a test can still change them until its first frame.
        p->usePathTween = usePath;
        p->canSelfRotate = selfRotate;
        p->currentPathType = Path::squarePath;
        p->startPoint = start;
        return p;
    }
    static bool Faces(Transform* t, Vec3 target) {
        // The limit of 0.999 on the dot product allows about 2.6 degrees. The target must differ
        // from the object's position, as a zero vector cannot be normalised.
        const Vec3 to = glm::normalize(target - t->position());
        return glm::dot(t->forward(), to) > 0.999f;
    }
};

TEST_F(PathTween, PathNamesFollowTheTypes) {
    const std::pair<Path, const char*> names[] = {
        {Path::none, "none"},           {Path::circlePath, "circlePath"},         {Path::trianglePath, "trianglePath"},
        {Path::squarePath, "squarePath"}, {Path::verticalPath, "verticalPath"},   {Path::horizontalPath, "horizontalPath"},
        {Path::zigzag, "zigzag"},
    };
    // The name is more than a label: the fixture's path is registered as "squarePath", and an
    // object given only the type finds it by that name.
    for (const auto& [type, name] : names) EXPECT_EQ(pathCustomTween::PathName(type), name);
}

TEST_F(PathTween, StartPointTwoOnFourCornersRunsTwoThreeZeroOneTwoOnePerSecond) {
    pathCustomTween* p = Make(true, true, 2);
    world.Advance(1, 60);
    EXPECT_EQ(p->currentPathName, "squarePath");
    ASSERT_EQ(p->customPaths.size(), 4u);
    EXPECT_FALSE(p->GetComponent<RotateContinueTween>()->enabled());
    const int expected[] = {2, 3, 0, 1, 2, 3};
    // The extra half second puts each reading midway between two changes. From start point 2 the
    // index goes 2, 3, then wraps to 0, as there are four corners.
    world.AdvanceSeconds(0.5, 60);
    for (int want : expected) {
        EXPECT_EQ(p->currentPoint, want);
        world.AdvanceSeconds(1.0, 60);
    }
}

TEST_F(PathTween, GlideClosesMostOfTheGapBeforeTheTargetMovesOn) {
    pathCustomTween* p = Make(true, true, 1);  // heading for (10, 0, 0)
    world.Advance(1, 60);
    // Stops just short of the one-second change, so the target is still corner 1. Closing 63 % of
    // the 10 units gives an x near 6.3.
    world.AdvanceSeconds(0.97, 60);
    EXPECT_EQ(p->currentPoint, 1);
    const float x = p->transform()->position().x;
    EXPECT_GT(x, 5.5f);  // about 63 % of the way
    EXPECT_LT(x, 7.0f);
    EXPECT_NEAR(p->transform()->position().z, 0.0f, 1e-4f);
}

TEST_F(PathTween, SelfRotatingSpinsAboutItsAxisAtPointFourTurnsASecond) {
    pathCustomTween* p = Make(true, true, 1);
    p->rotationDirection = "y";
    world.Advance(1, 60);
    const Quat start = p->transform()->rotation();
    world.AdvanceSeconds(0.5, 60);
    const Quat now = p->transform()->rotation();
    // The dot of two unit quaternions is the cosine of half the angle; fabs treats q and -q as one
    // rotation, and fmin keeps rounding from taking acos past 1. Half a second turns 72 degrees,
    // well below the 180 where the angle becomes ambiguous.
    const float turned = glm::degrees(2.0f * std::acos(std::fmin(1.0f, std::fabs(glm::dot(start, now)))));
    EXPECT_NEAR(turned, 144.0f * 0.5f, 1.5f);  // 0.4 turn a second
    EXPECT_LT(glm::length(now * Vec3(0, 1, 0) - Vec3(0, 1, 0)), 1e-3f);
}

TEST_F(PathTween, SelfRotatingAboutZKeepsItsForwardAwayFromTheFather) {
    pathCustomTween* p = Make(true, true, 1);
    world.Advance(1, 60);
    for (int i = 0; i < 120; ++i) {
        world.Advance(1, 60);
        // The object stays within the square while the father stands at x = -20, so a forward axis
        // along z cannot face him by chance.
        EXPECT_GT(glm::dot(p->transform()->forward(), Vec3(0, 0, 1)), 0.999f);
        EXPECT_FALSE(Faces(p->transform(), father->transform()->position()));
    }
}

TEST_F(PathTween, WithoutAPathItStaysPutFacesTheFatherAndLeavesTheSpinOn) {
    StaticChecks::canManualControl = true;
    pathCustomTween* p = Make(false, false);
    p->transform()->SetPosition(Vec3(1, 0, 1));
    world.Advance(1, 60);
    EXPECT_TRUE(p->GetComponent<RotateContinueTween>()->enabled());
    // Having no path is recorded as the text "null", not as an empty string.
    EXPECT_EQ(p->currentPathName, "null");
    world.AdvanceSeconds(1.0, 60);
    EXPECT_EQ(p->transform()->position(), Vec3(1, 0, 1));
    EXPECT_GT(Tween::Count(p->gameObject()), 0);  // the spin's tween
    father->transform()->SetPosition(Vec3(1, 0, 30));
    world.AdvanceSeconds(0.1, 60);
    // Facing is redone each physics step; the spin about z leaves the forward axis alone.
    EXPECT_TRUE(Faces(p->transform(), father->transform()->position()));
}

}  // namespace
