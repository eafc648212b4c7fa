// Sliding, hovering and throbbing decorations, and the light's random direction.
#include "motion_scene.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/behaviours/motion/MoveTween.h"
#include "game/behaviours/motion/MoveTweenForFlowerGears.h"
#include "game/behaviours/motion/PowerupHover.h"
#include "game/behaviours/motion/Random_Light_Direction.h"
#include "game/behaviours/motion/punchScaleTween.h"
#include "game/behaviours/motion/tutorial_hand.h"

#include <set>

using namespace engine;
using motion_test::MotionScene;

namespace {

using Slides = MotionScene;

// Runs decorative behaviours on a stepped clock and compares transforms with where each tween
// should have brought them. A test creates its objects, sets any public fields before the first
// advance so the values are there when the behaviour starts, then steps 60 frames a second and
// samples at chosen moments. The sample times are sums of a delay and a run length, so changing
// either in a behaviour moves the expected positions here. Tolerances leave room for a few frames
// of drift.
TEST_F(Slides, HandAndMoveTweenReachTheMarkersXAfterTheirDelayAndComeBack) {
    GameObject* marker = GameObject::Create("marker");
    // The y and z of 9 differ from the movers' 0, so a hand that followed more than x fails the y
    // check below.
    marker->transform()->SetPosition(Vec3(4, 9, 9));
    auto* hand = GameObject::Create("hand")->AddComponent<tutorial_hand>();
    hand->destination = marker;
    auto* mover = GameObject::Create("mover")->AddComponent<MoveTween>();
    mover->x = true;
    mover->destination = marker;
    world.Advance(1, 60);
    world.AdvanceSeconds(0.25, 60);  // still in the 0.3 s delay
    EXPECT_NEAR(hand->transform()->position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(mover->transform()->position().x, 0.0f, 1e-4f);
    // 0.25 s have passed, so 0.65 s more brings the total to 0.9 s: the 0.3 s delay plus the
    // hand's 0.6 s run.
    world.AdvanceSeconds(0.3 + 0.6 - 0.25, 60);  // the hand's run ends
    EXPECT_NEAR(hand->transform()->position().x, 4.0f, 0.05f);
    EXPECT_FLOAT_EQ(hand->transform()->position().y, 0.0f);
    world.AdvanceSeconds(0.2, 60);  // the mover's 0.8 s run ends
    EXPECT_NEAR(mover->transform()->position().x, 4.0f, 0.05f);
    EXPECT_EQ(mover->directionString, "x");
    // 1.4 s in all, half a second after the hand reached the marker.
    world.AdvanceSeconds(0.3, 60);  // the hand is on its way back
    EXPECT_LT(hand->transform()->position().x, 3.9f);
}

// The y case once headed for the marker's x: a marker beside the object, at its own height,
// sent it up into the air.
TEST_F(Slides, MoveTweenWithoutXRisesToTheMarkersHeight) {
    GameObject* marker = GameObject::Create("marker");
    // Three different coordinates: heading for the wrong axis would end at 2 or 0 rather than 1.5.
    marker->transform()->SetPosition(Vec3(2, 1.5f, 0));
    auto* mover = GameObject::Create("mover")->AddComponent<MoveTween>();
    mover->destination = marker;
    world.AdvanceSeconds(1.1, 60);
    EXPECT_EQ(mover->directionString, "y");
    EXPECT_NEAR(mover->transform()->position().y, 1.5f, 0.05f);
    EXPECT_FLOAT_EQ(mover->transform()->position().x, 0.0f);
}

TEST_F(Slides, FlowerGearSwingsLinearlyToXPos) {
    auto* g = GameObject::Create("gear")->AddComponent<MoveTweenForFlowerGears>();
    g->delay = 0.5f;
    g->_time = 2.0f;
    g->xPos = 1.0f;
    world.Advance(1, 60);
    world.AdvanceSeconds(0.5 + 1.0, 60);  // half way
    // At 1 unit in 2 s a frame moves about 0.008, so 0.03 allows roughly three frames.
    EXPECT_NEAR(g->transform()->position().x, 0.5f, 0.03f);
    world.AdvanceSeconds(1.0, 60);
    EXPECT_NEAR(g->transform()->position().x, 1.0f, 0.03f);
    world.AdvanceSeconds(1.0, 60);  // ping-pong: half way back
    EXPECT_NEAR(g->transform()->position().x, 0.5f, 0.03f);
}

TEST_F(Slides, PowerupHoverAndPunchScaleStartTheirTweens) {
    auto* hover = GameObject::Create("power")->AddComponent<PowerupHover>();
    auto* punch = GameObject::Create("ring")->AddComponent<punchScaleTween>();
    world.Advance(1, 60);
    EXPECT_EQ(Tween::Count(hover->gameObject()), 2);
    EXPECT_EQ(Tween::Count(punch->gameObject()), 1);
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        world.Advance(1, 60);
        // The peak over one second is kept, since a single sample could catch the object low in
        // its swing.
        highest = std::max(highest, hover->transform()->position().y);
        EXPECT_NEAR(hover->transform()->position().x, 0.0f, 1e-4f);
        EXPECT_NEAR(punch->transform()->localScale().y, 1.0f, 1e-4f);  // no punch on y
    }
    EXPECT_GT(highest, 0.05f);
    EXPECT_LT(highest, 0.6f * 1.5f);
}

TEST_F(Slides, LightTiltsFiftyDownAndThirtyToEitherSide) {
    std::set<int> yaws;
    for (int i = 0; i < 20; ++i) {
        GameObject* o = GameObject::Create("light");
        o->AddComponent<Random_Light_Direction>();
        world.Advance(1, 60);
        const Vec3 e = ToEuler(o->transform()->rotation());
        EXPECT_NEAR(e.x, 50.0f, 0.05f);
        EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 0.0f, 0.05f);
        // Rounding keeps float noise from splitting one yaw into several entries: 29.999 and
        // 30.001 both become 30. A turn of -30 is expected as 330.
        yaws.insert(int(std::lround(e.y)));
    }
    // Both sides must turn up within twenty lights. At even odds one side would be missing about
    // once in 524,288 runs.
    EXPECT_EQ(yaws, (std::set<int>{30, 330}));
}

}  // namespace
