// The ball stack under the father: adding and knocking off balls, the empty stack's death,
// the stacked balls' contacts, and how the pile looks.
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/progress/BallStackLayout.h"
#include "game/progress/Ball_Controller.h"
#include "game/characters/HumanAnimController.h"
#include "game/content/prefabs/ObstaclePrefabs.h"
#include "game/content/prefabs/StackPrefab.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/player/PlayerController.h"
#include "game/progress/StackController.h"
#include "support/game/PlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using testing_support::PlayFixture;

namespace {

// Counts whole names only. Tests use it where other sounds may be in the list as well, so
// comparing the full list would be too strict.
int Count(const std::vector<std::string>& clips, const std::string& name) {
    return int(std::count(clips.begin(), clips.end(), name));
}

// The stack's fixed children come first and the balls follow in the order they were added, so k =
// 0 is the earliest and lowest. After a knock the same k names a different ball; keep the pointer
// to follow one.
GameObject* Ball(PlayFixture& p, int k) { return p.stack().transform()->GetChild(StackController::kFixedChildren + k)->gameObject(); }

}  // namespace

TEST(Stack, AnEmptyStackKillsTheFatherInTheFirstFrame) {
    PlayFixture p({.startBalls = 0, .manualControl = false});
    EXPECT_TRUE(HumanAnimController::die);
    EXPECT_FALSE(StaticChecks::canManualControl || HumanAnimController::walk);
    // At least one, not exactly one, since the death is requested again on later frames.
    EXPECT_GE(Count(p.f.TakeSounds(), "humanHit"), 1);
    // The death is asked for every frame; the game over comes once.
    p.Seconds(1.5);
    EXPECT_FALSE(StaticChecks::canCheckForGameOver);
    EXPECT_TRUE(p.gm().levelPassFailMenuParent->activeSelf());
}

TEST(Stack, AnEmptyStackDoesNothingWhileGameOverChecksAreOff) {
    // The flag has to be off before the first frame, because that frame would already kill him.
    PlayFixture p({.startBalls = 0, .beforeFirstFrame = [] { StaticChecks::canCheckForGameOver = false; }});
    p.Frames(5);
    EXPECT_FALSE(HumanAnimController::die);
    EXPECT_EQ(Count(p.f.TakeSounds(), "humanHit"), 0);
}

TEST(Stack, TwoKnocksOnThreeBallsLeaveOneAndTheThirdKills) {
    PlayFixture p({.startBalls = 3});
    StackController& stack = p.stack();
    // Two fixed children and three balls. After two knocks 2 + 1 = 3 children remain.
    ASSERT_EQ(stack.transform()->childCount(), 5);
    stack.DeStackOneObjFunc();
    stack.DeStackOneObjFunc();
    EXPECT_EQ(stack.transform()->childCount(), 3);
    EXPECT_EQ(stack.ballCount(), 1);
    // Several frames pass so the per-frame check gets its chance to find, wrongly, an empty stack
    // while one ball is left.
    p.Frames(5);
    EXPECT_FALSE(HumanAnimController::die);
    EXPECT_TRUE(StaticChecks::canManualControl);
    stack.DeStackOneObjFunc();
    EXPECT_EQ(stack.ballCount(), 0);
    // Removing the last ball is not yet the death; the check for an empty stack needs a frame to
    // see it.
    p.Frames(1);
    EXPECT_TRUE(HumanAnimController::die);
}

TEST(Stack, KnockingOffAnEmptyStackOnlyLogs) {
    PlayFixture p({.startBalls = 0, .beforeFirstFrame = [] { StaticChecks::canCheckForGameOver = false; }});
    engine::Debug::Clear();
    const int removedBefore = p.gm().allRemovedBallsParentObj->transform()->childCount();
    p.stack().DeStackOneObjFunc();
    EXPECT_TRUE(engine::Debug::Contains("GAME OVER HEREEEEEEEEEEEEEEEEEEEEEE"));
    // The two fixed children must stay: an empty stack may not hand one of them over as if it were
    // a ball.
    EXPECT_EQ(p.stack().transform()->childCount(), 2);
    EXPECT_EQ(p.gm().allRemovedBallsParentObj->transform()->childCount(), removedBefore);
}

TEST(Stack, TheEarliestBallLeavesWhereItWasAndRollsAway) {
    PlayFixture p({.startBalls = 3});
    p.Frames(2);
    // Both pointers are taken before the knock, because it shifts the numbering: the ball that was
    // 1 becomes 0.
    GameObject* earliest = Ball(p, 0);
    GameObject* next = Ball(p, 1);
    const Vec3 at = earliest->transform()->position();
    p.stack().DeStackOneObjFunc();
    EXPECT_EQ(earliest->tag, "Untagged");
    EXPECT_EQ(earliest->transform()->parent(), p.gm().allRemovedBallsParentObj->transform());
    const Vec3 now = earliest->transform()->position();
    // Changing the parent must keep the world position; otherwise the ball would jump as it leaves
    // the pile.
    EXPECT_NEAR(now.x, at.x, 1e-4f);
    EXPECT_NEAR(now.y, at.y, 1e-4f);
    EXPECT_NEAR(now.z, at.z, 1e-4f);
    EXPECT_EQ(Ball(p, 0), next);
    auto* body = earliest->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Only a body that is not kinematic is moved by physics, which the rolling checked below
    // depends on.
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(earliest->GetComponent<Ball_Controller>()->enabled()) << "no more coins or obstacles for it";

    // The Ref turns false once the object is destroyed. The raw pointer is good only for the check
    // at 0.6 seconds, not after the longer wait.
    engine::Ref<GameObject> gone(earliest);
    p.Seconds(0.6);
    EXPECT_GT(engine::Distance(earliest->transform()->position(), at), 0.5f);
    p.Seconds(4.0);
    EXPECT_FALSE(gone) << "knocked balls are cleared from the level";
}

TEST(Stack, ABallGoesOnTopTaggedAsStacked) {
    PlayFixture p({.startBalls = 2});
    p.Frames(2);
    StackController& stack = p.stack();
    // Read before the ball is added, since the spawn point climbs with the pile and would
    // afterwards be one ball higher.
    const Vec3 spawn = stack.ballSpawnPosRef->transform()->position();
    stack.StackOneObjFunc();
    ASSERT_EQ(stack.ballCount(), 3);
    GameObject* added = stack.transform()->GetChild(stack.transform()->childCount() - 1)->gameObject();
    EXPECT_EQ(added->tag, "innerball");
    EXPECT_NEAR(engine::Distance(added->transform()->position(), spawn), 0.0f, 1e-3f);
    // True means this ball can still cost one ball at an obstacle.
    EXPECT_TRUE(added->GetComponent<Ball_Controller>()->onlyOnce);
}

TEST(Stack, TheBallsStandOneOnAnotherAndTheFatherRidesOnTop) {
    PlayFixture p({.startBalls = 1});
    StackController& stack = p.stack();
    auto* layout = stack.GetComponent<BallStackLayout>();
    ASSERT_NE(layout, nullptr);
    stack.StackOneObjFunc();
    stack.StackOneObjFunc();
    p.Seconds(1.0);
    const float d = layout->ballDiameter;
    // Each centre is half a ball above its floor: 0.5, 1.5 and 2.5 diameters.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(Ball(p, k)->transform()->localPosition().y, d * (0.5f + float(k)), 1e-3f) << k;
    // The top of three balls is at 3 diameters, and the feet sink a little into the last one. The
    // next ball's centre belongs at 3.5.
    EXPECT_NEAR(p.model().transform()->localPosition().y, 3.0f * d - layout->footSink, 1e-3f);
    EXPECT_NEAR(stack.ballSpawnPosRef->transform()->localPosition().y, d * 3.5f, 1e-3f);

    // One gone from the bottom: the pile hangs a moment, then drops a ball's height.
    stack.DeStackOneObjFunc();
    // Still the old height after a tenth of a second, so the drop is delayed. A second later the
    // model is one diameter lower and the former second ball rests at the bottom.
    p.Seconds(0.1);
    EXPECT_NEAR(p.model().transform()->localPosition().y, 3.0f * d - layout->footSink, 1e-3f);
    p.Seconds(1.0);
    EXPECT_NEAR(p.model().transform()->localPosition().y, 2.0f * d - layout->footSink, 1e-3f);
    EXPECT_NEAR(Ball(p, 0)->transform()->localPosition().y, d * 0.5f, 1e-3f);
}

TEST(Stack, TheGKeyKnocksABallOff) {
    PlayFixture p({.startBalls = 3});
    p.Key("g");
    p.Frames(1);
    EXPECT_EQ(p.stack().ballCount(), 2);
}

TEST(Stack, AfterHisDeathPhysicsHasTheFatherNotThePile) {
    PlayFixture p({.startBalls = 2});
    p.Frames(2);
    // Starts the death routine directly with both balls still in the pile, so the fall checked
    // below cannot come from a lost ball.
    p.player().StartCoroutine(p.player().DelayFunc("gameovercall"));
    const float y = p.model().transform()->position().y;
    p.Seconds(1.0);
    EXPECT_LT(p.model().transform()->position().y, y - 0.1f) << "he falls";
}

// ---------------------------------------------------------------------------------------
// The stacked balls' contacts

TEST(StackedBall, AnObstacleCostsOneBallOnceAndCoinsAreAlwaysCollected) {
    PlayFixture p({.startBalls = 3});
    p.Frames(1);
    // The topmost of the three. A knock removes the earliest ball, so this one stays in the stack
    // and can meet the second obstacle.
    auto* ball = Ball(p, 2)->GetComponent<Ball_Controller>();
    // The obstacles and the coin stand far out on the ground, so the only contacts are the ones
    // the test makes by calling OnTriggerEnter.
    GameObject* first = p.Trigger("bar", "obstacle", Vec3(30.0f, 1.0f, 30.0f));
    GameObject* second = p.Trigger("spikes", "obstacle", Vec3(-30.0f, 1.0f, 30.0f));
    ball->OnTriggerEnter(first->GetComponent<engine::Collider>());
    EXPECT_EQ(p.stack().ballCount(), 2);
    // The flag is spent for good, not per obstacle: a different obstacle afterwards still finds it
    // false and costs nothing.
    EXPECT_FALSE(ball->onlyOnce);
    ball->OnTriggerEnter(second->GetComponent<engine::Collider>());
    EXPECT_EQ(p.stack().ballCount(), 2);

    p.f.TakeSounds();
    engine::Ref<GameObject> coin(p.Trigger("coin", "coin", Vec3(30.0f, 1.0f, -30.0f)));
    ball->OnTriggerEnter(coin->GetComponent<engine::Collider>());
    // The frame lets the coin's removal take effect before the Ref is asked.
    p.Frames(1);
    EXPECT_FALSE(coin);
    EXPECT_EQ(p.gm().collectedCoins, 1);
    EXPECT_EQ(Count(p.f.TakeSounds(), "coin_collect_normal"), 1);
    EXPECT_EQ(p.stack().ballCount(), 2) << "a coin never costs a ball";
}

TEST(StackedBall, OtherTagsDoNothing) {
    PlayFixture p({.startBalls = 2});
    p.Frames(1);
    auto* ball = Ball(p, 0)->GetComponent<Ball_Controller>();
    // "Obstacle" with a capital is among them because the tag must match exactly as "obstacle".
    for (const char* tag : {"Obstacle", "Untagged", "ball", "innerball", "Enemy"}) {
        GameObject* o = p.Trigger("thing", tag, Vec3(30.0f, 1.0f, 30.0f));
        ball->OnTriggerEnter(o->GetComponent<engine::Collider>());
        EXPECT_EQ(p.stack().ballCount(), 2) << tag;
        // A contact that is ignored must not use up the ball's one knock either.
        EXPECT_TRUE(ball->onlyOnce) << tag;
    }
}

TEST(StackedBall, WalkingThroughALowBarCostsOneBall) {
    PlayFixture p({.startBalls = 3});
    GameObject* bar = game::prefabs::BuildObstacleBar(p.gm().allLevelGraphicParent->transform());
    bar->transform()->SetPosition(Vec3(0.0f, 0.0f, 5.0f));
    p.Frames(1);
    p.TapAt(Vec3(0.0f, 0.0f, 12.0f));
    p.Seconds(3.0);
    // The bar is at z = 5, so being past 10 proves he went through it. Stopping short would leave
    // the count untested.
    EXPECT_GT(p.FatherPosition().z, 10.0f);
    EXPECT_EQ(p.stack().ballCount(), 2);
    EXPECT_FALSE(HumanAnimController::die);
}

TEST(StackedBall, AClosedColourGateCostsOneBallAndAnOpenOneNone) {
    // Red gates open at once and close a second later.
    struct Case {
        const char* what;
        double wait;
        int ballsLeft;
    };
    // Each swing takes half a second.
    for (const Case& c : {Case{"open", 0.6, 3}, Case{"closed", 1.6, 2}}) {
        SCOPED_TRACE(c.what);
        PlayFixture p({.startBalls = 3});
        GameObject* gate = game::prefabs::BuildColourGate(p.gm().allLevelGraphicParent->transform(), ColorCode::red);
        gate->transform()->SetPosition(Vec3(0.0f, 0.0f, 2.0f));
        p.Seconds(c.wait);
        // Quick enough to be through before the gate changes again.
        p.PlaceFather(Vec3(0.0f, 0.0f, 1.0f));
        p.TapAt(Vec3(0.0f, 0.0f, 5.0f));
        p.Seconds(0.6);
        // The gate is at z = 2 and he starts at 1, so z above 3 shows he passed it in either case,
        // and the closed gate costs a ball without stopping him.
        EXPECT_GT(p.FatherPosition().z, 3.0f);
        EXPECT_EQ(p.stack().ballCount(), c.ballsLeft);
    }
}
