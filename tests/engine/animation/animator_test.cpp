/*
 * Steps a world frame by frame and reads poses back from bound transforms, so a check on the head
 * covers the whole way from an animator's parameters through transitions and clip blending to the
 * rig. Each state of the shared controller holds the head at its own yaw, so one angle tells which
 * state plays and how far a fade has come. A changed parameter takes effect when the world next
 * advances, which is why the tests set, advance and then look. The last tests use the rig and the
 * pose blend directly, without an animator.
 */
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Rig.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A clip that holds the head turned by `yaw` degrees: easy to read back through a blend.
ClipRef HeadYaw(const char* name, float yaw, float length = 1.0f, bool loop = true) {
    // yaw is captured by value, since the clip calls the function after this one has returned. The
    // time argument is ignored, so the angle does not depend on where the clip is.
    return MakeClip(name, length, loop, [yaw](float, Pose& p) { p[Bone::Head].rotation = FromEuler(0, yaw, 0); });
}

// Holds for turns about y alone, where y and w are the sine and cosine of half the angle. Doubling
// atan2 can give up to 360 degrees either way, so the result is folded into -180 to 180. The
// negated quaternion of an 80 degree turn gives -280 first and then 80, as it should, being the
// same rotation.
float YawOf(Quat q) {
    float deg = 2.0f * std::atan2(q.y, q.w) * Mathf::Rad2Deg;
    return deg > 180.0f ? deg - 360.0f : (deg < -180.0f ? deg + 360.0f : deg);
}

// idle -> walk on "walking"; any state -> die on "die"; hit -> die after the hit has played.
std::shared_ptr<AnimatorController> MakeController() {
    auto c = AnimatorController::Create("test");
    c->AddParameter("walking");
    c->AddParameter("die");
    c->AddParameter("hit");
    c->AddParameter("spare", true);
    c->AddState("idle", HeadYaw("idle", 0));
    c->AddState("walk", HeadYaw("walk", 80, 0.5f));
    c->AddState("die", HeadYaw("die", -60, 1.0f, false));
    c->AddState("hit", HeadYaw("hit", 30, 0.4f, false));
    // Each any-state transition asks for the other flag to be false, so the two can't both hold.
    // With die and hit both set neither does, which leaves the way from hit to die to the timed
    // transition below.
    c->AddAnyStateTransition("die", {{"die", true}, {"hit", false}}, 0.0f);
    c->AddAnyStateTransition("hit", {{"hit", true}, {"die", false}}, 0.0f);
    c->AddTransition({.from = "idle", .to = "walk", .when = {{"walking", true}}, .blend = 0.2f});
    c->AddTransition({.from = "walk", .to = "idle", .when = {{"walking", false}}, .blend = 0.2f});
    // The exit time counts in clip lengths: 1.0 waits out the whole 0.4 s of hit, even if die is
    // set earlier.
    c->AddTransition({.from = "hit", .to = "die", .when = {{"die", true}}, .blend = 0.0f, .exitTime = 1.0f});
    c->AddTransition({.from = "die", .to = "idle", .when = {{"die", false}}, .blend = 0.1f});
    return c;
}

struct AnimatorTest : ::testing::Test {
    // The world comes before the system that refers to it, so it is built first and destroyed
    // last.
    World world;
    AnimationSystem animation{world};
    GameObject* character = nullptr;
    Transform* head = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        character = GameObject::Create("Character");
        GameObject* model = GameObject::Create("model", character->transform());
        GameObject* headObj = GameObject::Create("head", model->transform());
        headObj->transform()->SetLocalPosition({0, 1.5f, 0});
        head = headObj->transform();
        Rig* rig = model->AddComponent<Rig>();
        rig->Bind(Bone::Head, head);
        // The animator sits on the character and the rig on the model below it, so these tests
        // also need the animator to find a rig on a child object.
        animator = character->AddComponent<Animator>(MakeController());
    }

    float HeadYawNow() const { return YawOf(head->localRotation()); }
};

}  // namespace

TEST_F(AnimatorTest, ParametersStartAtTheirDefaults) {
    EXPECT_FALSE(animator->GetBool("walking"));
    EXPECT_TRUE(animator->GetBool("spare"));
    EXPECT_TRUE(animator->HasParameter("die"));
    EXPECT_FALSE(animator->HasParameter("Die"));  // names are exact
    animator->SetBool("walking", true);
    EXPECT_TRUE(animator->GetBool("walking"));
    EXPECT_EQ(animator->currentStateName(), "idle");
}

TEST_F(AnimatorTest, AnUnknownParameterWarnsOnceAndChangesNothing) {
    uint64_t mark = Debug::LastLineNumber();
    animator->SetBool("dance7", true);
    animator->SetBool("dance7", false);
    EXPECT_FALSE(animator->GetBool("dance7"));
    animator->SetBool("jump", true);
    // Three SetBool calls and one GetBool leave two lines: the second dance7 is silent, and
    // reading an unknown parameter gives false without a warning of its own.
    auto lines = Debug::LinesSince(mark);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Animator: parameter 'dance7' does not exist"), std::string::npos);
    EXPECT_NE(lines[1].find("Animator: parameter 'jump' does not exist"), std::string::npos);
    EXPECT_FALSE(animator->GetBool("walking"));
    EXPECT_TRUE(animator->GetBool("spare"));
    world.Advance(3);
    EXPECT_EQ(animator->currentStateName(), "idle");

    // Another animator warns for itself.
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Animator>(MakeController())->SetBool("dance7", true);
    EXPECT_EQ(Debug::LinesSince(mark).size(), 3u);
}

TEST_F(AnimatorTest, TransitionsCrossfadeBetweenClips) {
    world.Advance(2);
    EXPECT_NEAR(HeadYawNow(), 0.0f, 1e-3f);
    animator->SetBool("walking", true);
    world.Advance(1);  // the transition fires and the fade begins
    EXPECT_EQ(animator->currentStateName(), "walk");
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(animator->previousStateName(), "idle");
    // 0.1 s into a 0.2 s fade the (smoothstepped) weight is one half.
    world.Advance(5);
    // The frame that fired the transition counts too: 1 + 5 frames of 1/60 s make 0.1 s, and
    // halfway from 0 to 80 degrees is 40.
    EXPECT_NEAR(animator->transitionProgress(), 0.5f, 1e-3f);
    EXPECT_NEAR(HeadYawNow(), 40.0f, 0.5f);
    // That makes 13 frames, about 0.217 s, just past the 0.2 s fade.
    world.Advance(7);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_NEAR(HeadYawNow(), 80.0f, 1e-2f);

    animator->SetBool("walking", false);
    world.AdvanceSeconds(0.5);
    EXPECT_EQ(animator->currentStateName(), "idle");
    EXPECT_NEAR(HeadYawNow(), 0.0f, 1e-2f);
}

TEST_F(AnimatorTest, FadesAreSmoothEvenWhenInterrupted) {
    animator->SetBool("walking", true);
    float last = HeadYawNow();
    float biggest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        // By now the head is about halfway to walk. The fade back has to begin from that blended
        // pose: starting from walk's full 80 degrees would show up as a jump in biggest.
        if (frame == 6) animator->SetBool("walking", false);  // back to idle mid-fade
        world.Advance(1);
        float now = HeadYawNow();
        biggest = std::max(biggest, std::fabs(now - last));
        last = now;
    }
    EXPECT_EQ(animator->currentStateName(), "idle");
    EXPECT_NEAR(last, 0.0f, 1e-2f);
    // The fade takes 12 frames, so 80 degrees is 6.7 a frame on average, and smoothstep is 1.5
    // times as steep in its middle, which gives 10.
    EXPECT_LT(biggest, 12.0f);  // 80 degrees over 0.2 s peaks near 10 a frame; a snap would be far more
}

TEST_F(AnimatorTest, AnyStateTransitionsFireFromEveryStateAndDoNotRestart) {
    animator->SetBool("walking", true);
    world.AdvanceSeconds(0.5);
    ASSERT_EQ(animator->currentStateName(), "walk");
    animator->SetBool("die", true);
    world.Advance(1);
    EXPECT_EQ(animator->currentStateName(), "die");
    EXPECT_FALSE(animator->isInTransition());  // blend 0: at once
    // The die clip lasts 1 s, so its normalised time equals seconds: one frame from the Advance
    // above plus these 30 make about 0.517. A restart on each frame would keep it near 0.
    world.AdvanceSeconds(0.5);
    // Still set, but the state that plays is not started again.
    EXPECT_NEAR(animator->normalizedTime(), 0.5f + 1.0f / 60.0f, 0.02f);
    world.AdvanceSeconds(1.0);
    EXPECT_NEAR(HeadYawNow(), -60.0f, 1e-2f);  // a held clip stays on its last pose
    animator->SetBool("die", false);
    world.AdvanceSeconds(0.3);
    EXPECT_EQ(animator->currentStateName(), "walk");  // idle, then walking is still set
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheClipToFinish) {
    animator->SetBool("hit", true);
    world.Advance(1);
    EXPECT_EQ(animator->currentStateName(), "hit");
    animator->SetBool("die", true);  // no any-state transition holds now: only hit's own
    // With the frame above this comes to about 0.317 s of the 0.4 s clip; the next 0.15 s takes it
    // to about 0.467 s, past the end.
    world.AdvanceSeconds(0.3);
    EXPECT_EQ(animator->currentStateName(), "hit");  // its 0.4 s clip is not over yet
    world.AdvanceSeconds(0.15);
    EXPECT_EQ(animator->currentStateName(), "die");
    // Both flags are still set. The any-state way back to hit needs die to be false, so the two
    // states don't alternate.
    world.AdvanceSeconds(0.5);
    EXPECT_EQ(animator->currentStateName(), "die");
}

TEST_F(AnimatorTest, NormalisedTimeAndClipLength) {
    animator->SetBool("walking", true);
    world.Advance(1);
    EXPECT_FLOAT_EQ(animator->currentClipLength(), 0.5f);
    EXPECT_EQ(animator->currentClipName(), "walk");
    world.AdvanceSeconds(0.75);
    // Normalised time keeps counting over loops instead of wrapping to 0 at each one: about 0.767
    // s over 0.5 s is 1.53.
    EXPECT_NEAR(animator->normalizedTime(), (0.75f + 1.0f / 60.0f) / 0.5f, 0.01f);  // 1.5 loops and a frame
}

TEST_F(AnimatorTest, PlayJumpsWithoutAFade) {
    animator->Play("walk", 0.5f);
    EXPECT_EQ(animator->currentStateName(), "walk");
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-5f);
    uint64_t mark = Debug::LastLineNumber();
    animator->Play("fly");
    EXPECT_EQ(animator->currentStateName(), "walk");
    EXPECT_EQ(Debug::LinesSince(mark).size(), 1u);
}

TEST_F(AnimatorTest, OnlyEnabledAnimatorsOnActiveObjectsAdvance) {
    animator->SetBool("walking", true);
    animator->SetEnabled(false);
    world.AdvanceSeconds(0.5);
    EXPECT_EQ(animator->currentStateName(), "idle");
    // Enabled again before the object is made inactive, so that each half of the test has a single
    // reason for standing still.
    animator->SetEnabled(true);
    character->SetActive(false);
    world.AdvanceSeconds(0.5);
    EXPECT_EQ(animator->currentStateName(), "idle");
    character->SetActive(true);
    // The parameter set while the animator was disabled has been kept, and one frame is enough for
    // it to act.
    world.Advance(1);
    EXPECT_EQ(animator->currentStateName(), "walk");
}

TEST_F(AnimatorTest, SpeedScalesTheClock) {
    animator->speed = 2.0f;
    // Play alone would not hold the state: with walking false, the transition from walk to idle
    // would fire.
    animator->SetBool("walking", true);
    animator->Play("walk");
    world.AdvanceSeconds(0.25);
    // 0.25 s at double speed is 0.5 s of clip time, one full length of walk.
    EXPECT_NEAR(animator->normalizedTime(), 1.0f, 0.02f);
}

TEST(AnimatorRootMotion, WalkingClipsCarryTheirObjectWhenAsked) {
    World world;
    AnimationSystem animation(world);
    auto c = AnimatorController::Create("pace");
    // No pose function, just root motion: two units to the clip's left over its 1 s.
    c->AddState("left", MakeClip("left", 1.0f, true, nullptr, Vec3(-2, 0, 0)));
    GameObject* go = GameObject::Create("walker");
    go->transform()->SetRotation(FromEuler(0, 180, 0));  // its left is the world's +x
    auto* a = go->AddComponent<Animator>(c);
    world.AdvanceSeconds(1.0);
    EXPECT_EQ(go->transform()->position(), Vec3(0.0f));  // off by default
    a->applyRootMotion = true;
    world.AdvanceSeconds(1.0);
    // The result is 2 and not 4: the second played before the flag was set is not made up for.
    EXPECT_NEAR(go->transform()->position().x, 2.0f, 0.05f);
    EXPECT_NEAR(go->transform()->position().z, 0.0f, 1e-4f);
}

TEST(AnimatorWithoutController, IsHarmless) {
    World world;
    AnimationSystem animation(world);
    GameObject* go = GameObject::Create("x");
    auto* a = go->AddComponent<Animator>();
    uint64_t mark = Debug::LastLineNumber();
    a->SetBool("walking", true);
    EXPECT_FALSE(a->GetBool("walking"));
    EXPECT_EQ(a->currentStateName(), "");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
    world.Advance(2);
    // The one line comes from SetBool; reading the parameter, the state and the time, and
    // advancing, add none.
    EXPECT_EQ(Debug::LinesSince(mark).size(), 1u);
}

// --- the rig ------------------------------------------------------------------------------

TEST(RigTest, PosesAreAppliedOnTopOfTheRestPose) {
    World world;
    GameObject* root = GameObject::Create("figure");
    GameObject* hips = GameObject::Create("hips", root->transform());
    hips->transform()->SetLocalPosition({0, 1, 0});
    hips->transform()->SetLocalRotation(FromEuler(0, 30, 0));
    GameObject* armL = GameObject::Create("armL", hips->transform());
    armL->transform()->SetLocalPosition({-0.3f, 0.5f, 0});
    GameObject::Create("not-a-bone", hips->transform());
    Rig* rig = root->AddComponent<Rig>();
    // hips and armL match bone names; figure and not-a-bone are passed over without an error.
    EXPECT_EQ(rig->BindByName(), 2);
    EXPECT_TRUE(rig->Has(Bone::Hips));
    EXPECT_FALSE(rig->Has(Bone::Head));

    Pose pose;
    // Offsets add to the rest position: 1 - 0.2 leaves the hips at 0.8.
    pose[Bone::Hips].offset = {0, -0.2f, 0};
    pose[Bone::Hips].rotation = FromEuler(10, 0, 0);
    pose[Bone::ArmL].scale = {2, 2, 2};
    pose[Bone::Head].rotation = FromEuler(0, 90, 0);  // no head bound: ignored
    rig->ApplyPose(pose);
    EXPECT_NEAR(hips->transform()->localPosition().y, 0.8f, 1e-6f);
    // The pose's turn is multiplied on the right of the rest rotation, so it acts in the bone's
    // own rest frame. Swapping the factors would give another rotation.
    EXPECT_LT(Angle(hips->transform()->localRotation(), FromEuler(0, 30, 0) * FromEuler(10, 0, 0)), 1e-3f);
    EXPECT_EQ(armL->transform()->localScale(), Vec3(2, 2, 2));
    rig->ResetToRest();
    EXPECT_EQ(hips->transform()->localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(armL->transform()->localScale(), Vec3(1, 1, 1));
}

TEST(RigTest, TheRootOffsetScalesWithTheRig) {
    World world;
    GameObject* character = GameObject::Create("kid");
    GameObject* root = GameObject::Create("root", character->transform());
    root->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    Rig* rig = character->AddComponent<Rig>();
    rig->Bind(Bone::Root, root->transform());
    Pose pose;
    pose[Bone::Root].offset = {1, 0.2f, 0};
    // The offset is multiplied by the root's scale of 0.5, so 1 and 0.2 become 0.5 and 0.1, and a
    // smaller figure moves less.
    rig->ApplyPose(pose);
    EXPECT_NEAR(root->transform()->localPosition().x, 0.5f, 1e-6f);
    EXPECT_NEAR(root->transform()->localPosition().y, 0.1f, 1e-6f);
}

TEST(PoseTest, BlendInterpolatesEveryChannel) {
    Pose a, b, out;
    b[Bone::Torso].rotation = FromEuler(0, 0, 90);
    b[Bone::Torso].offset = {0, 1, 0};
    b[Bone::Torso].scale = {3, 3, 3};
    // a is left at its defaults, no turn, no offset and a scale of 1, so halfway to b gives 45
    // degrees, 0.5 and (1 + 3) / 2 = 2.
    Pose::Blend(a, b, 0.5f, out);
    EXPECT_NEAR(Angle(out[Bone::Torso].rotation, FromEuler(0, 0, 45)), 0.0f, 0.01f);
    EXPECT_EQ(out[Bone::Torso].offset, Vec3(0, 0.5f, 0));
    EXPECT_EQ(out[Bone::Torso].scale, Vec3(2, 2, 2));
    // The output may be the same object as an input, so Blend must not read a channel of a bone
    // after overwriting it.
    Pose::Blend(a, b, 1.0f, a);  // in place
    EXPECT_NEAR(Angle(a[Bone::Torso].rotation, b[Bone::Torso].rotation), 0.0f, 0.01f);
}
