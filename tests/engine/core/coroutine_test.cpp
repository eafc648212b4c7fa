// The timed-sequence semantics: first step in the starting frame; a wait of N seconds resumes
// in the first frame after N seconds of game time; a wait of 0 or one frame resumes next frame.
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Logs the frame number at each step, so a test can read from stepFrames both the order of the
// steps and the frames between them.
struct Host : Behaviour {
    std::vector<uint64_t> stepFrames;
    Coroutine WaitThenMark(float seconds) {
        stepFrames.push_back(Time::frameCount());
        co_await WaitForSeconds(seconds);
        stepFrames.push_back(Time::frameCount());
    }
    Coroutine Inner() {
        // The offset of 100 marks entries from Inner, so they can be told from Outer's in the
        // shared list.
        stepFrames.push_back(100 + Time::frameCount());
        co_await WaitForSeconds(0.5f);
        stepFrames.push_back(100 + Time::frameCount());
    }
    Coroutine Outer() {
        stepFrames.push_back(Time::frameCount());
        co_await Inner();
        stepFrames.push_back(Time::frameCount());
    }
    // Runs until stopped and counts once per resume, plus once when started. The counter belongs
    // to the caller and must outlive the sequence.
    Coroutine Forever(int* counter) {
        for (;;) {
            ++*counter;
            co_await NextFrame();
        }
    }
};

struct WaitCase {
    float seconds;
    double fps;
    uint64_t expectedFramesLater;
};

class SequenceWaits : public ::testing::TestWithParam<WaitCase> {};

}  // namespace

TEST_P(SequenceWaits, ResumeInFirstFrameAfterTheWait) {
    const WaitCase c = GetParam();
    World world;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    world.Advance(1, c.fps);
    host->StartCoroutine(host->WaitThenMark(c.seconds));
    ASSERT_EQ(host->stepFrames.size(), 1u);  // first step ran in the starting frame
    uint64_t start = host->stepFrames[0];
    // The three spare frames let a late resume show up as a wrong frame difference instead of a
    // missing entry.
    world.Advance(int(c.expectedFramesLater) + 3, c.fps);
    ASSERT_EQ(host->stepFrames.size(), 2u);
    EXPECT_EQ(host->stepFrames[1] - start, c.expectedFramesLater);
}

// The expected count is seconds × fps rounded up, and at least 1. The 0.1 s row is the delicate
// one: 0.1f is stored as slightly more than 0.1, so a strict comparison in double precision
// against 6 / 60 would resume at frame 7.
INSTANTIATE_TEST_SUITE_P(Table, SequenceWaits,
                         ::testing::Values(WaitCase{0.0f, 60, 1},   // wait 0: next frame
                                           WaitCase{1.0f, 60, 60},  // 1 s at 60 fps
                                           WaitCase{1.0f, 30, 30},  // 1 s at 30 fps
                                           WaitCase{0.5f, 25, 13},  // 0.5 s at 25 fps: 12.5 frames, so 13
                                           WaitCase{0.1f, 60, 6},   // 0.1 s at 60 fps
                                           WaitCase{0.001f, 60, 1}  // shorter than a frame: next frame
                                           ));

TEST(Sequences, NestedAwaitRunsChildAtOnceAndContinuesWhenItEnds) {
    World world;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    world.Advance(1);
    host->StartCoroutine(host->Outer());
    uint64_t f0 = world.frameCount();
    // Both entries exist before any further frame runs: starting Outer runs it into Inner, up to
    // Inner's first real wait.
    EXPECT_EQ(host->stepFrames, (std::vector<uint64_t>{f0, 100 + f0}));
    world.Advance(40);
    ASSERT_EQ(host->stepFrames.size(), 4u);
    EXPECT_EQ(host->stepFrames[2], 100 + f0 + 30);
    EXPECT_EQ(host->stepFrames[3], f0 + 30);  // the outer goes on in the same frame
}

TEST(Sequences, StopOneLeavesTheOthersRunning) {
    World world;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    int a = 0, b = 0;
    CoroutineHandle ha = host->StartCoroutine(host->Forever(&a));
    host->StartCoroutine(host->Forever(&b));
    world.Advance(3);
    EXPECT_TRUE(ha);
    host->StopCoroutine(ha);
    EXPECT_FALSE(ha);
    world.Advance(3);
    // 1 at the start plus 3 frames, then stopped. The other counter goes on for 3 more frames: 1 +
    // 3 + 3 = 7.
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 7);
    host->StopAllCoroutines();
    world.Advance(2);
    EXPECT_EQ(b, 7);
}

TEST(Sequences, OwnerDestroyedMidWaitStopsItsSequences) {
    World world;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    int mine = 0, theirs = 0;
    host->StartCoroutine(host->Forever(&mine));
    // The sequence still refers to host after host is destroyed. That works because Forever
    // touches nothing but its counter; reading a member there would reach a dead object.
    other->StartCoroutine(host->Forever(&theirs));  // owned by `other`, though it runs host's code
    CoroutineHandle waiting = host->StartCoroutine(host->WaitThenMark(5.0f));
    world.Advance(2);
    Destroy(host->gameObject());
    // Destruction takes effect at the end of a frame, so one frame must pass before the handle is
    // tested and the count is taken as frozen.
    world.Advance(1);
    EXPECT_FALSE(waiting);
    int frozen = mine;
    world.Advance(3);
    EXPECT_EQ(mine, frozen);
    // 1 at the start plus 2 + 1 + 3 frames.
    EXPECT_EQ(theirs, 7);
    EXPECT_EQ(world.coroutines().runningCount(), 1u);
}

TEST(Sequences, TimeScaleStretchesWaits) {
    World world;
    world.SetTimeScale(0.5f);
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    host->StartCoroutine(host->WaitThenMark(1.0f));
    // At half speed 1.5 s is 0.75 s of game time, short of the 1 s wait. The next 0.6 s brings it
    // to 1.05 s.
    world.AdvanceSeconds(1.5);
    EXPECT_EQ(host->stepFrames.size(), 1u);
    world.AdvanceSeconds(0.6);
    EXPECT_EQ(host->stepFrames.size(), 2u);
}

TEST(Sequences, WaitUntilResumesWhenConditionHolds) {
    World world;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    bool flag = false;
    int steps = 0;
    // The sequence reaches flag and steps through this lambda object, so the lambda must stay
    // alive until the sequence ends. Calling a temporary lambda here would leave it dangling.
    auto seq = [&]() -> Coroutine {
        ++steps;
        co_await WaitUntil([&] { return flag; });
        ++steps;
    };
    host->StartCoroutine(seq());
    world.Advance(5);
    EXPECT_EQ(steps, 1);
    flag = true;
    world.Advance(1);
    EXPECT_EQ(steps, 2);
}
