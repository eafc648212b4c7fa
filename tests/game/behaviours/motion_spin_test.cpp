// The spinning decorations: which axis each turns about, how fast, and the spin that only
// runs while the player is in control.
#include "motion_scene.h"

#include "engine/core/Transform.h"
#include "game/behaviours/motion/ObjRotateContinue.h"
#include "game/behaviours/motion/Rotate.h"
#include "game/behaviours/motion/RotateContinueTween.h"
#include "game/behaviours/motion/RotateTween.h"
#include "game/behaviours/motion/Snake_Head_Rotate.h"
#include "engine/tween/Tween.h"

using namespace engine;
using motion_test::AngleBetween;
using motion_test::MotionScene;
using motion_test::TurnsAbout;

namespace {

// The three axis switches of one case, copied onto the behaviour before its first frame.
struct Flags {
    bool x, y, z;
};

using Spin = MotionScene;

// x wins over y and z, y wins over z, and z is also the choice when no flag is set.
TEST_F(Spin, ObjRotateContinuePicksXThenYThenZ) {
    struct Case {
        Flags f;
        Vec3 axis;
        const char* name;
    } cases[] = {
        {{true, false, true}, Vec3(1, 0, 0), "x"},
        {{false, true, true}, Vec3(0, 1, 0), "y"},
        {{false, false, true}, Vec3(0, 0, 1), "z"},
        {{false, false, false}, Vec3(0, 0, 1), "z"},
        {{true, true, false}, Vec3(1, 0, 0), "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* r = GameObject::Create("gear")->AddComponent<ObjRotateContinue>();
        r->x = c.f.x;
        r->y = c.f.y;
        r->z = c.f.z;
        // Long enough to turn well past the one degree TurnsAbout asks for, yet far from a full
        // turn, which would look like no turn: at 432 degrees a second, 0.1 s is about 43 degrees.
        world.AdvanceSeconds(0.1, 60);
        EXPECT_EQ(r->directionString, c.name);
        EXPECT_TRUE(TurnsAbout(r->transform()->rotation(), c.axis));
    }
}

// The order is the same as for ObjRotateContinue, but with no flag set this one falls back to x,
// not z.
TEST_F(Spin, SnakeHeadTakesTheFirstSetFlagAndXWhenNone) {
    struct Case {
        Flags f;
        Vec3 axis;
        const char* name;
    } cases[] = {
        {{false, false, false}, Vec3(1, 0, 0), "x"},
        {{true, false, false}, Vec3(1, 0, 0), "x"},
        {{false, true, true}, Vec3(0, 1, 0), "y"},
        {{false, false, true}, Vec3(0, 0, 1), "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* r = GameObject::Create("head")->AddComponent<Snake_Head_Rotate>();
        r->x = c.f.x;
        r->y = c.f.y;
        r->z = c.f.z;
        world.AdvanceSeconds(0.2, 60);
        EXPECT_EQ(r->directionString, c.name);
        EXPECT_TRUE(TurnsAbout(r->transform()->rotation(), c.axis));
    }
}

TEST_F(Spin, RatesAreWholeTurnsOverTheDuration) {
    // 360 turns in 500 s is 259.2 degrees a second; in 300 s, 432 degrees a second.
    auto* slow = GameObject::Create("slow")->AddComponent<RotateTween>();
    auto* fast = GameObject::Create("fast")->AddComponent<ObjRotateContinue>();
    world.Advance(1, 60);  // both start
    // Taken after the starting frame, so the angles below measure steady turning and not the
    // start.
    const Quat slow0 = slow->transform()->rotation(), fast0 = fast->transform()->rotation();
    // AngleBetween never gives more than 180 degrees, so the time must be short. A quarter second
    // makes 64.8 and 108 degrees; half a second would turn the fast one 216, which reads as 144.
    world.AdvanceSeconds(0.25, 60);
    EXPECT_NEAR(AngleBetween(slow0, slow->transform()->rotation()), 259.2f * 0.25f, 1.5f);
    EXPECT_NEAR(AngleBetween(fast0, fast->transform()->rotation()), 432.0f * 0.25f, 1.5f);
    EXPECT_TRUE(TurnsAbout(slow->transform()->rotation(), Vec3(0, 0, 1)));
}

TEST_F(Spin, RotateContinueTweenHoldsStillWithoutControlAndGoesOnFromTheSameAngle) {
    StaticChecks::canManualControl = true;
    auto* r = GameObject::Create("saw")->AddComponent<RotateContinueTween>();
    Transform* t = r->transform();
    world.AdvanceSeconds(0.1, 60);
    // The angle reached while in control, against which the pause and the first frame after it are
    // measured.
    const Quat moving = t->rotation();
    EXPECT_GT(AngleBetween(FromEuler(0.0f, 0.0f, 0.0f), moving), 10.0f);

    StaticChecks::canManualControl = false;
    world.Advance(1, 60);  // this very frame turns nothing
    EXPECT_LT(AngleBetween(moving, t->rotation()), 1e-3f);
    // A whole second more without control, to catch a slow drift that one frame might hide.
    world.AdvanceSeconds(1.0, 60);
    EXPECT_LT(AngleBetween(moving, t->rotation()), 1e-3f);

    StaticChecks::canManualControl = true;
    world.Advance(1, 60);
    // One frame at 432 degrees a second is 7.2. Had the spin kept counting through the pause,
    // about 62 frames would have passed, 446.4 degrees, which reads as 86.4 and breaks the upper
    // limit.
    const float step = AngleBetween(moving, t->rotation());
    EXPECT_GT(step, 1.0f);
    EXPECT_LT(step, 432.0f / 60.0f + 0.5f);  // one frame's worth, not a jump
}

TEST_F(Spin, RotateTurnsAboutOwnZAtSpeedDegreesPerSecond) {
    GameObject* o = GameObject::Create("fan");
    o->transform()->SetRotation(FromEuler(90, 0, 0));  // own z is world -y now
    auto* r = o->AddComponent<Rotate>();
    r->speed = 30;
    const Quat start = o->transform()->rotation();
    world.AdvanceSeconds(1.0, 60);
    // The 0.6 allows for one frame more or less, which is half a degree at this speed.
    EXPECT_NEAR(AngleBetween(start, o->transform()->rotation()), 30.0f, 0.6f);
    // A turn about its own z leaves that axis where it pointed at the start; a turn about world z
    // would swing it away.
    const Vec3 ownZ = start * Vec3(0, 0, 1);
    EXPECT_LT(glm::length(o->transform()->rotation() * Vec3(0, 0, 1) - ownZ), 1e-3f);
}

}  // namespace

namespace {

TEST_F(Spin, SnakeHeadRestartKeepsOneSpinAtTheSameRate) {
    auto* r = GameObject::Create("head")->AddComponent<Snake_Head_Rotate>();
    world.Advance(1, 60);
    // The spin already runs after the first frame, so each call must replace it. Without that,
    // three tweens would be counted.
    r->StartRotateNowFunc();
    r->StartRotateNowFunc();
    EXPECT_EQ(engine::Tween::Count(r->gameObject()), 1);
    // Lets the restarted spin begin before the angle is recorded.
    world.Advance(1, 60);
    const Quat before = r->transform()->rotation();
    world.AdvanceSeconds(0.25, 60);
    // A quarter second at the usual 259.2 degrees a second is 64.8, so spins piled on top of each
    // other would show as a larger angle.
    EXPECT_NEAR(AngleBetween(before, r->transform()->rotation()), 259.2f * 0.25f, 1.5f);
}

}  // namespace
