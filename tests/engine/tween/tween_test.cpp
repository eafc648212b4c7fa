/*
 * Checks tweens of position, rotation, scale and plain values by stepping a simulated world and
 * reading the results back. A typical test makes an object, starts tweens on it, advances the
 * world by frames or seconds, and then compares the transform, callback counters and tween counts.
 * Time passes only in those advances, so an expected value follows from their sum. Many of them
 * run slightly past a tween's end, such as 0.55 s for a 0.5 s tween, so that the end value does
 * not hang on the exact last frame. The fixture supplies the world and the tween system; one test
 * goes without it to see what the calls do then.
 */
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "tween_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using tweentest::AngleAbout;
using tweentest::AngleGap;
using TweenOps = tweentest::TweenTest;

// --- move-to ------------------------------------------------------------------------------

TEST_F(TweenOps, MoveToOneAxisPingPongsBackToItsStartWithoutJumps) {
    GameObject* go = Make({1, 5, -2});
    Tween::MoveTo(go, {.axis = Tween::Axis::X, .value = 3, .time = 0.8f, .ease = Ease::OutExpo, .loop = Loop::PingPong});
    float lastX = 1.0f, biggestStep = 0.0f;
    float maxX = 1.0f;
    // At 60 frames a second the 0.8 s run takes 48 frames, so the turn at x = 3 falls inside the
    // loop and frame 96 lands back on x = 1.
    for (int frame = 0; frame < 96; ++frame) {  // 1.6 s: out and back once
        world.Advance(1);
        float x = go->transform()->position().x;
        biggestStep = std::max(biggestStep, std::fabs(x - lastX));
        maxX = std::max(maxX, x);
        lastX = x;
        // Only X was given a target, so the other two axes must keep their start values on the
        // way, not just at the end.
        EXPECT_FLOAT_EQ(go->transform()->position().y, 5.0f);
        EXPECT_FLOAT_EQ(go->transform()->position().z, -2.0f);
    }
    EXPECT_NEAR(maxX, 3.0f, 1e-4f);
    EXPECT_NEAR(lastX, 1.0f, 1e-4f);
    // Out-expo covers 1/3 of its way in the first frame; anything much larger is a jump.
    EXPECT_LT(biggestStep, 0.75f);
    EXPECT_EQ(Tween::Count(go), 1);  // ping-pong goes on for ever
}

TEST_F(TweenOps, MoveToAWholePositionReachesItAndCompletes) {
    GameObject* go = Make({0, 0, 0});
    int done = 0;
    Tween::MoveTo(go, {.target = {4, 2, -6}, .time = 0.5f, .ease = Ease::InOutQuad, .onComplete = [&] { ++done; }});
    // Half of the 0.5 s run. An in-out ease is symmetric, so its half-way time is also its
    // half-way point: x is near 2 out of 4.
    world.AdvanceSeconds(0.25);
    Vec3 mid = go->transform()->position();
    EXPECT_NEAR(mid.x, 2.0f, 0.15f);
    EXPECT_EQ(done, 0);
    // Now 0.55 s in total. The position is compared exactly, so the last step has to land on the
    // target itself and not on an interpolated value close to it.
    world.AdvanceSeconds(0.3);
    EXPECT_EQ(go->transform()->position(), Vec3(4, 2, -6));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::Count(go), 0);
}

TEST_F(TweenOps, DelayWaitsAndReadsTheStartValueWhenItBegins) {
    GameObject* go = Make({0, 0, 0});
    Tween::MoveTo(go, {.axis = Tween::Axis::X, .value = 10, .time = 1, .delay = 0.5f});
    world.AdvanceSeconds(0.25);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 0.0f);
    go->transform()->SetPosition({4, 0, 0});  // moved while the tween still waits
    // This uses up the rest of the 0.5 s delay, and the next advance covers half of the 1 s move.
    // With the start read late, x is 4 + (10 - 4) / 2 = 7; a start read at the call would give
    // about 5.
    world.AdvanceSeconds(0.25);
    world.AdvanceSeconds(0.5);
    EXPECT_NEAR(go->transform()->position().x, 7.0f, 0.15f);  // half-way from 4 to 10
}

// --- rotate-by ----------------------------------------------------------------------------

TEST_F(TweenOps, RotateBy360TurnsIn500SecondsTurns072TurnsASecond) {
    GameObject* go = Make();
    // Amounts of RotateBy are whole turns, not degrees: 360 turns in 500 s make 0.72 turns, or
    // 259.2 degrees, a second.
    Tween::RotateBy(go, {.amount = {0, 0, 360}, .time = 500, .ease = Ease::Linear, .loop = Loop::Loop});
    world.AdvanceSeconds(1.0);
    EXPECT_NEAR(AngleAbout(go->transform()->localRotation(), 2), 0.72f * 360.0f, 0.05f);
    world.AdvanceSeconds(1.0);
    // Two seconds make 518.4 degrees. The angle is read back from a rotation, which knows no full
    // turns, so the expected value is wrapped to 158.4.
    EXPECT_NEAR(AngleAbout(go->transform()->localRotation(), 2), std::fmod(1.44f * 360.0f, 360.0f), 0.05f);
}

TEST_F(TweenOps, WholeTurnLoopsRestartWithoutAJump) {
    GameObject* go = Make();
    // Two turns a second: 12 degrees per frame at 60 fps, through every restart.
    Tween::RotateBy(go, {.amount = {0, 2, 0}, .time = 1, .loop = Loop::Loop});
    float last = 0.0f;
    // A run lasts 60 frames, so 200 frames pass through three restarts.
    for (int frame = 0; frame < 200; ++frame) {
        world.Advance(1);
        float a = AngleAbout(go->transform()->localRotation(), 1);
        // The gap has to be taken around the circle: where the angle wraps from 348 to 0 the step
        // is still 12 degrees, while plain subtraction would give 348.
        EXPECT_NEAR(AngleGap(a, last), 12.0f, 0.05f) << "frame " << frame;
        last = a;
    }
}

TEST_F(TweenOps, RotateByIsAboutTheObjectsOwnAxisByDefault) {
    GameObject* go = Make();
    go->transform()->SetLocalRotation(FromEuler(0, 90, 0));  // own x now points along world -z
    Tween::RotateBy(go, {.amount = {0.25f, 0, 0}, .time = 0.5f});
    world.AdvanceSeconds(0.6);
    // A quarter turn is 90 degrees. Multiplying it on the right applies it in the object's already
    // turned frame; on the left it would turn about the world's x axis and give another result.
    Quat expected = FromEuler(0, 90, 0) * AngleAxis(90, Vectors::right);
    EXPECT_LT(Angle(go->transform()->localRotation(), expected), 0.01f);
}

TEST_F(TweenOps, PausedTweensHoldTheirValueAndGoOnFromIt) {
    GameObject* go = Make();
    Tween::RotateBy(go, {.amount = {0, 0, 360}, .time = 500, .loop = Loop::Loop});
    // No ease is given, and the checks below expect x to grow by 1 a second, so they rely on the
    // default being linear.
    Tween::MoveTo(go, {.axis = Tween::Axis::X, .value = 100, .time = 100});
    world.AdvanceSeconds(1.0);
    float angle = AngleAbout(go->transform()->localRotation(), 2);
    float x = go->transform()->position().x;
    // Pausing by object holds the spin and the move together. Both still count as tweens of the
    // object while they wait.
    Tween::Pause(go);
    world.AdvanceSeconds(2.0);
    EXPECT_NEAR(AngleAbout(go->transform()->localRotation(), 2), angle, 1e-3f);
    EXPECT_FLOAT_EQ(go->transform()->position().x, x);
    EXPECT_EQ(Tween::Count(go), 2);
    Tween::Resume(go);
    // Two running seconds in total; the two paused ones must not be made up for. The spin is then
    // at 518.4 - 360 = 158.4 degrees and x at 2.
    world.AdvanceSeconds(1.0);
    EXPECT_NEAR(AngleAbout(go->transform()->localRotation(), 2), std::fmod(2 * 0.72f * 360.0f, 360.0f), 0.05f);
    EXPECT_NEAR(go->transform()->position().x, 2.0f, 0.02f);
}

TEST_F(TweenOps, PauseAndResumeEveryFrameKeepsTheAngleExactly) {
    // A spinner that only turns while the player has control, decided anew each frame.
    GameObject* go = Make();
    Tween::RotateBy(go, {.amount = {0, 0, -360}, .time = 300, .loop = Loop::Loop});
    world.AdvanceSeconds(0.5);
    Tween::Pause(go);
    float held = AngleAbout(go->transform()->localRotation(), 2);
    // Pausing an already paused tween must change nothing. Pauses are not counted either: the
    // single Resume below undoes all 31 of them.
    for (int i = 0; i < 30; ++i) {
        Tween::Pause(go);
        world.Advance(1);
    }
    EXPECT_NEAR(AngleAbout(go->transform()->localRotation(), 2), held, 1e-3f);
    Tween::Resume(go);
    world.Advance(1);
    // 360 turns in 300 s are 1.2 turns a second, so one frame moves 7.2 degrees. The spin runs
    // backwards, but the gap is compared as a size without direction.
    EXPECT_NEAR(AngleGap(AngleAbout(go->transform()->localRotation(), 2), held), 1.2f * 360.0f / 60.0f, 0.01f);
}

// --- completion ---------------------------------------------------------------------------

TEST_F(TweenOps, CompletionCallbacksFireOnceAndNeverForEndlessLoops) {
    struct Case {
        Loop loop;
        int expected;
    };
    // Only the plain run has an end to report. A loop that restarts or turns back goes on, so its
    // callback count must stay at zero.
    for (Case c : {Case{Loop::None, 1}, Case{Loop::Loop, 0}, Case{Loop::PingPong, 0}}) {
        SCOPED_TRACE(std::string(LoopName(c.loop)));
        GameObject* go = Make();
        int calls = 0;
        Tween::MoveBy(go, {.amount = {1, 0, 0}, .time = 0.3f, .loop = c.loop, .onComplete = [&] { ++calls; }});
        Tween::RotateBy(go, {.amount = {0, 1, 0}, .time = 0.2f, .loop = c.loop, .onComplete = [&] { ++calls; }});
        // Long enough for ten runs of the move and fifteen of the turn, so a callback fired at a
        // restart would show up in the count.
        world.AdvanceSeconds(3.0);
        // Both tweens add to the same counter, hence twice the expected count of a single one.
        EXPECT_EQ(calls, 2 * c.expected);
        // The endless tweens hold callbacks that refer to this round's local counter. They have to
        // be gone before the counter goes out of scope, so the object is destroyed and a frame is
        // run here.
        Destroy(go);
        world.Advance(1);
    }
}

TEST_F(TweenOps, ZeroTimeFinishesInTheFirstFrame) {
    GameObject* go = Make();
    int calls = 0;
    // With no duration there is no fraction of the way to work out; the tween must go straight to
    // its target and still report completion once.
    Tween::MoveTo(go, {.target = {1, 2, 3}, .time = 0, .onComplete = [&] { ++calls; }});
    world.Advance(1);
    EXPECT_EQ(go->transform()->position(), Vec3(1, 2, 3));
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenOps, ACallbackMayStartTheNextTweenOrDestroyTheObject) {
    GameObject* go = Make();
    // Turns false once the object is gone, which the raw pointer cannot tell.
    Ref<GameObject> ref(go);
    int stage = 0;
    // Both callbacks run inside a world advance, so a tween is started, and later its object
    // destroyed, while a frame is being processed. The first move ends after 0.2 s and the second
    // about 0.2 s later, which puts the checks at 0.3 s and 0.6 s after one end each.
    Tween::MoveTo(go, {.target = {1, 0, 0}, .time = 0.2f, .onComplete = [&, go] {
                           stage = 1;
                           Tween::MoveTo(go, {.target = {1, 1, 0}, .time = 0.2f, .onComplete = [&, go] {
                                                  stage = 2;
                                                  Destroy(go);
                                              }});
                       }});
    world.AdvanceSeconds(0.3);
    EXPECT_EQ(stage, 1);
    world.AdvanceSeconds(0.3);
    EXPECT_EQ(stage, 2);
    EXPECT_FALSE(ref);
    // Counted over the whole system and not for one object, so a tween left behind by the
    // destroyed object would be seen.
    EXPECT_EQ(tweens.liveCount(), 0);
}

// --- punch and shake ----------------------------------------------------------------------

TEST_F(TweenOps, PunchesWobbleAndReturnToRestWithinTheirTime) {
    GameObject* go = Make({2, 1, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    Tween::PunchPosition(go, {.amount = {0, 0.5f, 0}, .time = 1});
    Tween::PunchScale(go, {.amount = {2, 0, 2}, .time = 0.5f});
    float highest = 1.0f, widest = 1.0f, lowest = 1.0f;
    // One frame more than the 1 s punch needs, so the rest position is checked after the end of
    // both punches.
    for (int frame = 0; frame < 61; ++frame) {
        world.Advance(1);
        highest = std::max(highest, go->transform()->position().y);
        lowest = std::min(lowest, go->transform()->position().y);
        widest = std::max(widest, go->transform()->localScale().x);
        // The scale punch has no y amount, so y must not wobble along with x and z.
        EXPECT_FLOAT_EQ(go->transform()->localScale().y, 1.0f);
    }
    // The peaks are given as lower limits, since the wobble need not reach the full amount: 1.3 of
    // a possible 1.5 here, and 2.0 of a possible 3 for the scale.
    EXPECT_GT(highest, 1.3f);
    EXPECT_LT(lowest, 1.0f);  // it wobbles through rest
    EXPECT_GT(widest, 2.0f);
    EXPECT_VEC3_NEAR(go->transform()->position(), Vec3(2, 1, 0), 1e-5f);
    EXPECT_VEC3_NEAR(go->transform()->localScale(), Vec3(1, 1, 1), 1e-5f);
    EXPECT_EQ(Tween::Count(go), 0);
}

TEST_F(TweenOps, PingPongPunchIsAtRestAtEveryTurn) {
    GameObject* go = Make();
    Tween::PunchScale(go, {.amount = {2, 0, 2}, .time = 1, .loop = Loop::PingPong});
    for (int run = 1; run <= 3; ++run) {
        world.AdvanceSeconds(1.0);
        // A punch is at rest at both its start and its end, so a run played backwards also ends at
        // rest. The tolerance leaves room for the turn not falling exactly on a frame.
        EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 0.06f) << "run " << run;
    }
}

TEST_F(TweenOps, ShakeJittersWithinItsAmountAndEndsOnTheBase) {
    GameObject* go = Make({5, 5, 0});
    Tween::ShakePosition(go, {.amount = {10, 10, 0}, .time = 0.2f});
    bool moved = false;
    // The 0.2 s shake lasts 12 frames; 11 of them keep the loop inside it.
    for (int frame = 0; frame < 11; ++frame) {
        world.Advance(1);
        Vec3 p = go->transform()->position();
        EXPECT_LE(std::fabs(p.x - 5), 10.0f);
        EXPECT_LE(std::fabs(p.y - 5), 10.0f);
        EXPECT_FLOAT_EQ(p.z, 0.0f);
        // A single frame may happen to sit on the base, so it is enough that one of them was away
        // from it.
        moved = moved || p != Vec3(5, 5, 0);
    }
    // Brings the total to about 0.28 s, past the end, where no offset may be left over.
    world.AdvanceSeconds(0.1);
    EXPECT_TRUE(moved);
    EXPECT_VEC3_NEAR(go->transform()->position(), Vec3(5, 5, 0), 1e-5f);
}

// --- composition --------------------------------------------------------------------------

TEST_F(TweenOps, TweensOnDifferentPropertiesCoexist) {
    GameObject* go = Make({0, 0, 0});
    Tween::MoveTo(go, {.axis = Tween::Axis::X, .value = 2, .time = 1});
    // Moves of single axes are separate properties: this one must not replace the X move started
    // just before.
    Tween::MoveTo(go, {.axis = Tween::Axis::Y, .value = -1, .time = 1});
    Tween::RotateBy(go, {.amount = {0, 0.5f, 0}, .time = 1});
    Tween::PunchScale(go, {.amount = {1, 1, 1}, .time = 0.5f});
    world.AdvanceSeconds(1.05);
    EXPECT_EQ(go->transform()->position(), Vec3(2, -1, 0));
    // Half a turn, given in turns and read back in degrees.
    EXPECT_NEAR(AngleAbout(go->transform()->localRotation(), 1), 180.0f, 0.01f);
    EXPECT_VEC3_NEAR(go->transform()->localScale(), Vec3(1, 1, 1), 1e-5f);
}

TEST_F(TweenOps, OffsetsRideOnTopOfAnAbsoluteMoveOfTheSameAxis) {
    GameObject* go = Make({0, 0, 0});
    // The absolute move sets y while the punch and the shake add offsets to it. Those end at 0.5 s
    // and 0.7 s, before the move does, so exactly 4 must remain at 1.05 s.
    Tween::MoveTo(go, {.axis = Tween::Axis::Y, .value = 4, .time = 1});
    Tween::PunchPosition(go, {.amount = {0, 1, 0}, .time = 0.5f});
    Tween::ShakePosition(go, {.amount = {0, 0.3f, 0}, .time = 0.7f});
    world.AdvanceSeconds(0.5);
    world.AdvanceSeconds(0.55);
    EXPECT_FLOAT_EQ(go->transform()->position().y, 4.0f);
}

TEST_F(TweenOps, MovesByAddUp) {
    GameObject* go = Make({0, 0, 0});
    // Out-back overshoots its end on the way, so this also shows that the overshoot is taken back
    // in full.
    Tween::MoveBy(go, {.amount = {1, 0, 0}, .time = 0.5f, .ease = Ease::OutBack});
    Tween::MoveBy(go, {.amount = {0, 2, 0}, .time = 0.7f, .ease = Ease::InCubic});
    // Starts while the other two are under way and ends first, at 0.5 s. Relative moves add their
    // shares, so none of the three may overwrite what the others have done.
    Tween::MoveBy(go, {.amount = {0, 0, 3}, .time = 0.2f, .delay = 0.3f});
    world.AdvanceSeconds(1.0);
    Vec3 p = go->transform()->position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
}

TEST_F(TweenOps, MoveByGoesAlongTheObjectsOwnAxes) {
    GameObject* go = Make({0, 0, 0});
    go->transform()->SetRotation(FromEuler(0, 90, 0));  // own forward is world +x
    // The 3 along own forward becomes world x = 3 and leaves z at 0. The 11 stays on y, because
    // the object was turned about that very axis.
    Tween::MoveBy(go, {.amount = {0, 11, 3}, .time = 1, .ease = Ease::OutBack});
    world.AdvanceSeconds(1.05);
    Vec3 p = go->transform()->position();
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.y, 11.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

TEST_F(TweenOps, ANewerMoveOfTheSameAxisReplacesTheOlder) {
    GameObject* go = Make({0, 0, 0});
    int oldDone = 0;
    Tween::MoveTo(go, {.axis = Tween::Axis::X, .value = 10, .time = 1, .onComplete = [&] { ++oldDone; }});
    world.AdvanceSeconds(0.5);
    // Takes over from wherever the older move has got to. If the older one were still alive, it
    // would pull x on towards 10 for another half second.
    Tween::MoveTo(go, {.axis = Tween::Axis::X, .value = -1, .time = 0.5f});
    world.AdvanceSeconds(1.0);
    EXPECT_FLOAT_EQ(go->transform()->position().x, -1.0f);
    // Being replaced is not completion, so the older callback must stay silent.
    EXPECT_EQ(oldDone, 0);
    EXPECT_EQ(Tween::Count(go), 0);
}

TEST_F(TweenOps, ScaleToAndRotateToReachTheirTargets) {
    GameObject* go = Make();
    Tween::ScaleTo(go, {.target = {2, 3, 4}, .time = 0.3f, .ease = Ease::OutBack});
    // Targets of RotateTo are Euler angles in degrees, unlike the amounts of RotateBy, which are
    // turns.
    Tween::RotateTo(go, {.target = {0, 90, 0}, .time = 0.3f});
    world.AdvanceSeconds(0.4);
    EXPECT_EQ(go->transform()->localScale(), Vec3(2, 3, 4));
    EXPECT_LT(Angle(go->transform()->localRotation(), FromEuler(0, 90, 0)), 0.01f);
}

// --- time and lifetime --------------------------------------------------------------------

TEST_F(TweenOps, TweensDieWithTheirObjectWithoutCallbacks) {
    GameObject* go = Make();
    // Parented to the object, so destroying the parent must also end the tween that runs on the
    // child.
    GameObject* child = GameObject::Create("child", go->transform());
    int calls = 0;
    Tween::MoveBy(go, {.amount = {1, 0, 0}, .time = 0.5f, .onComplete = [&] { ++calls; }});
    Tween::PunchScale(child, {.amount = {1, 1, 1}, .time = 0.5f, .onComplete = [&] { ++calls; }});
    world.AdvanceSeconds(0.1);
    // Both are running before the destruction, which makes the zero at the end meaningful.
    EXPECT_EQ(tweens.liveCount(), 2);
    Destroy(go);
    world.AdvanceSeconds(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.liveCount(), 0);
}

TEST_F(TweenOps, NoTweenStartsOnAnObjectBeingDestroyed) {
    GameObject* go = Make();
    Destroy(go);
    // No frame has passed since Destroy, so the object is on its way out but the pointer is still
    // in use. The refusal shows as a handle that tests false.
    EXPECT_FALSE(Tween::MoveBy(go, {.amount = {1, 0, 0}}));
    // The cast gives the null the type of a game object pointer.
    EXPECT_FALSE(Tween::MoveBy(static_cast<GameObject*>(nullptr), {.amount = {1, 0, 0}}));
}

TEST_F(TweenOps, TweensHoldWhileTheirObjectIsInactive) {
    GameObject* go = Make();
    Tween::MoveTo(go, {.axis = Tween::Axis::Z, .value = 1, .time = 1});
    world.AdvanceSeconds(0.5);
    float z = go->transform()->position().z;
    go->SetActive(false);
    // A full second, more than the half second the tween has left. If time counted while inactive,
    // z would already have reached 1.
    world.AdvanceSeconds(1.0);
    EXPECT_FLOAT_EQ(go->transform()->position().z, z);
    go->SetActive(true);
    // With the 0.5 s from before, 1.05 s of active time.
    world.AdvanceSeconds(0.55);
    EXPECT_FLOAT_EQ(go->transform()->position().z, 1.0f);
}

TEST_F(TweenOps, TweensRunOnGameTimeUnlessAskedForUnscaledTime) {
    GameObject* game = Make();
    GameObject* menu = Make();
    Tween::MoveTo(game, {.axis = Tween::Axis::X, .value = 1, .time = 1});
    Tween::MoveTo(menu, {.axis = Tween::Axis::X, .value = 1, .time = 1, .useUnscaledTime = true});
    // Stops game time for both objects; only the tween on unscaled time may get half-way.
    world.SetTimeScale(0.0f);
    world.AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(game->transform()->position().x, 0.0f);
    EXPECT_NEAR(menu->transform()->position().x, 0.5f, 0.02f);
}

TEST_F(TweenOps, OneTweenCanBePausedOrStoppedByItsHandle) {
    GameObject* go = Make();
    TweenHandle spin = Tween::RotateBy(go, {.amount = {0, 1, 0}, .time = 1, .loop = Loop::Loop});
    TweenHandle move = Tween::MoveTo(go, {.axis = Tween::Axis::X, .value = 1, .time = 1});
    ASSERT_TRUE(spin);
    // Pausing by handle affects this tween alone; the move on the same object goes on.
    Tween::Pause(spin);
    world.AdvanceSeconds(0.5);
    EXPECT_NEAR(AngleAbout(go->transform()->localRotation(), 1), 0.0f, 1e-3f);
    EXPECT_NEAR(go->transform()->position().x, 0.5f, 0.02f);
    Tween::Stop(move);
    EXPECT_FALSE(Tween::IsRunning(move));
    // A paused tween still counts as running, which here means that it has not ended.
    EXPECT_TRUE(Tween::IsRunning(spin));
    // Stopping by object also reaches a tween that is paused.
    Tween::Stop(go);
    EXPECT_FALSE(Tween::IsRunning(spin));
    EXPECT_EQ(Tween::Count(go), 0);
}

TEST_F(TweenOps, ValueTweensReportEachFrameAndMayStopThemselves) {
    GameObject* go = Make();
    std::vector<float> seen;
    // Declared ahead of the call because the callback refers to it. It is assigned before a frame
    // is run, so it is valid by the time the callback stops the tween with it.
    TweenHandle h;
    h = Tween::Value(go, 10, 20, {.time = 1}, [&](float v) {
        seen.push_back(v);
        if (v >= 15.0f) Tween::Stop(h);
    });
    world.AdvanceSeconds(1.5);
    ASSERT_FALSE(seen.empty());
    EXPECT_GE(seen.back(), 15.0f);
    // From 10 to 20 in a second the value grows by about 0.17 a frame, so the first one at or
    // above 15 lies just over it. Without the stop the last value would be 20.
    EXPECT_LT(seen.back(), 15.5f);
    EXPECT_FALSE(Tween::IsRunning(h));

    float last = 0;
    // A value tween needs no object to run on.
    Tween::Value(nullptr, 0, 1, {.time = 0.25f}, [&](float v) { last = v; });
    world.AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(last, 1.0f);
}

// Uses a bare world in place of the fixture, so no tween system has been added to it.
TEST(TweenWithoutSystem, DoesNothingAndSaysSoOnce) {
    World world;
    GameObject* go = GameObject::Create("x");
    // Marks the end of the log, so that only lines written after this point are counted.
    uint64_t mark = Debug::LastLineNumber();
    EXPECT_FALSE(Tween::MoveBy(go, {.amount = {1, 0, 0}}));
    EXPECT_FALSE(Tween::RotateBy(go, {.amount = {1, 0, 0}}));
    EXPECT_EQ(Tween::Count(go), 0);
    auto lines = Debug::LinesSince(mark);
    EXPECT_LE(lines.size(), 1u);  // once per run: an earlier test may have said it already
    world.Advance(2);
    EXPECT_EQ(go->transform()->position(), Vec3(0.0f));
}

TEST_F(TweenOps, AnAbsoluteMoveStartingLaterStillComposesWithRunningOffsets) {
    GameObject* go = Make({0, 1, 0});
    Tween::PunchPosition(go, {.amount = {0, 0.8f, 0}, .time = 1});
    Tween::ShakePosition(go, {.amount = {0.2f, 0.2f, 0}, .time = 0.9f});
    Tween::RotateBy(go, {.amount = {0, 1, 0}, .time = 1});
    world.AdvanceSeconds(0.3);
    // Begins 0.3 s in, while the object is displaced by the punch and the shake. It ends at 0.7 s,
    // before either of them, so their offsets must still run out to nothing on top of the finished
    // move.
    Tween::MoveTo(go, {.axis = Tween::Axis::Y, .value = 5, .time = 0.4f});
    // Ends at 0.3 + 0.1 + 0.2 = 0.6 s, with the shake still acting on x until 0.9 s.
    Tween::MoveTo(go, {.axis = Tween::Axis::X, .value = -2, .time = 0.2f, .delay = 0.1f});
    world.AdvanceSeconds(1.0);
    EXPECT_VEC3_NEAR(go->transform()->position(), Vec3(-2, 5, 0), 1e-5f);
    // One whole turn ends where it began. The angle may read slightly above 0 or slightly below
    // 360, so it is compared as a gap.
    EXPECT_LT(AngleGap(AngleAbout(go->transform()->localRotation(), 1), 0.0f), 0.01f);
}

TEST_F(TweenOps, TwoSpinsOnOneObjectStillEndOnTheirSum) {
    GameObject* go = Make();
    Tween::RotateBy(go, {.amount = {0, 0.25f, 0}, .time = 1});
    // Ends 0.4 s before the other spin, which must carry on without losing this share: 0.25 + 0.5
    // turns are 270 degrees.
    Tween::RotateBy(go, {.amount = {0, 0.5f, 0}, .time = 0.6f, .ease = Ease::InOutBack});
    world.AdvanceSeconds(1.1);
    EXPECT_NEAR(AngleAbout(go->transform()->localRotation(), 1), 270.0f, 0.01f);
}
