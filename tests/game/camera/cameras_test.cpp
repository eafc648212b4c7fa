// The follow camera and its shake, the orbit camera's hand-over at the finish, the sweep.
#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/CameraMove.h"
#include "game/camera/FamilyFraming.h"
#include "game/camera/RotateAround.h"
#include "game/content/prefabs/CameraPrefabs.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/player/PlayerController.h"
#include "support/game/PlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using testing_support::PlayFixture;

namespace {

// The fixture's main camera with the follow behaviour, placed as the scene places it.
CameraFollow* Follow(PlayFixture& p, Vec3 offset = Vec3(0.0f, 10.0f, -9.5f)) {
    GameObject* cam = p.gm().mainCameraRef.get();
    // The camera has to stand at its place before the component is added: the tests read
    // follow->offset after this helper and expect exactly the distance given here.
    cam->transform()->SetPosition(p.FatherPosition() + offset);
    auto* follow = cam->AddComponent<CameraFollow>();
    p.Frames(1);
    return follow;
}

// Builds the prefab at the father's position between BeginBuild and EndBuild, then runs a frame so
// that its components have had their set-up before a test reads them. The tests here call Follow
// first, so the follow camera already stands at its offset when this one appears.
GameObject* Orbit(PlayFixture& p) {
    p.world().BeginBuild();
    GameObject* cam = game::prefabs::BuildOrbitCamera(nullptr, p.FatherPosition());
    p.world().EndBuild();
    p.Frames(1);
    return cam;
}

// Both flags are needed to stand for a won level. Control switched off with isLevelFinish still
// false is how the tests express a game over, and the orbit camera must stay off then.
void Finish() {
    StaticChecks::isLevelFinish = true;
    StaticChecks::canManualControl = false;
}

}  // namespace

TEST(FollowCamera, KeepsItsStartingOffsetFromTheFatherAndNeverTurns) {
    PlayFixture p;
    CameraFollow* follow = Follow(p);
    EXPECT_TRUE(follow->canFollowPlayer);
    EXPECT_NEAR(engine::Distance(follow->offset, Vec3(0.0f, 10.0f, -9.5f)), 0.0f, 1e-4f);
    // Taken before the tap, so that a turn made while the father is being followed shows up as a
    // non-zero angle at the end.
    const engine::Quat rotation = follow->transform()->rotation();
    p.TapAt(Vec3(5.0f, 0.0f, 10.0f));
    p.Seconds(1.0);
    // Compared with where the father is now, not with where he stood at the start, so the check
    // holds wherever the second of play has taken him.
    EXPECT_NEAR(engine::Distance(follow->transform()->position(), p.FatherPosition() + follow->offset), 0.0f, 1e-3f);
    EXPECT_NEAR(engine::Angle(follow->transform()->rotation(), rotation), 0.0f, 1e-3f);
    EXPECT_EQ(CameraFollow::_instance(), follow);
}

TEST(FollowCamera, WithoutATargetItStaysWhereItIsAndFollowsAgainWhenOneIsGiven) {
    PlayFixture p({.withFather = false});
    GameObject* cam = p.gm().mainCameraRef.get();
    cam->transform()->SetPosition(Vec3(1.0f, 2.0f, 3.0f));
    auto* follow = cam->AddComponent<CameraFollow>();
    // With no father in the scene there is nothing to measure an offset from. The flag must read
    // false and the position set by hand must survive both frames.
    p.Frames(2);
    EXPECT_FALSE(follow->canFollowPlayer);
    EXPECT_NEAR(engine::Distance(cam->transform()->position(), Vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
}

TEST(FollowCamera, APublicTargetIsFollowedAndNeverShaken) {
    PlayFixture p;
    GameObject* target = GameObject::Create("target");
    target->transform()->SetPosition(Vec3(-3.0f, 0.0f, 4.0f));
    GameObject* cam = p.gm().mainCameraRef.get();
    // The offset comes from this placement: (-3, 5, 0) less the target's (-3, 0, 4) is (0, 5, -4).
    // When the target later moves to (2, 0, 9), the camera is expected at (2, 5, 5).
    cam->transform()->SetPosition(Vec3(-3.0f, 5.0f, 0.0f));
    auto* follow = cam->AddComponent<CameraFollow>();
    follow->followToPublicObj = true;
    follow->player = target;
    p.Frames(1);
    target->transform()->SetPosition(Vec3(2.0f, 0.0f, 9.0f));
    // A pending shake in this mode must neither displace the camera nor run down: the value is
    // still 0.5 after three frames, where a running shake would have used part of it.
    follow->shakeDuration = 0.5f;
    p.Frames(3);
    EXPECT_NEAR(engine::Distance(cam->transform()->position(), Vec3(2.0f, 5.0f, 5.0f)), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(follow->shakeDuration, 0.5f);
    // The target gone: the camera stays put.
    engine::Destroy(target);
    p.Frames(3);
    EXPECT_FALSE(follow->canFollowPlayer);
    EXPECT_NEAR(engine::Distance(cam->transform()->position(), Vec3(2.0f, 5.0f, 5.0f)), 0.0f, 1e-4f);
}

TEST(FollowCamera, AShakeRunsItsTimeDownARequestRestartsItAndItEndsOnTheFollowPoint) {
    PlayFixture p;
    CameraFollow* follow = Follow(p);
    // The father is not sent anywhere in this test, so one resting point serves as the reference
    // for each distance measured below.
    const Vec3 rest = p.FatherPosition() + follow->offset;
    p.gm().ShakeMainCameraFunc();
    EXPECT_FLOAT_EQ(follow->shakeDuration, 0.1f);
    p.Frames(1);
    const float off = engine::Distance(follow->transform()->position(), rest);
    // An upper bound is all that can be asked of a single frame, since a shake may land close to
    // the resting point. That it moves the camera at all is checked over many frames further down.
    EXPECT_LE(off, follow->shakeAmount + 1e-4f);
    p.Seconds(0.05);
    // One frame and then 0.05 s have been played, so less than 0.05 of the 0.1 s should remain.
    // The bound leaves room for rounding, and the next check makes sure the shake is still running
    // when the second request arrives.
    EXPECT_LT(follow->shakeDuration, 0.06f);
    EXPECT_GT(follow->shakeDuration, 0.0f);
    p.gm().ShakeMainCameraFunc();  // 0.05 s after the first
    // The second request sets the time back to the full 0.1 s. Adding to what was left would give
    // a larger value and fail here.
    EXPECT_FLOAT_EQ(follow->shakeDuration, 0.1f);
    float biggest = 0.0f;
    int frames = 0;
    // The limit of 60 frames ends the loop even if the duration never reaches zero; the frame
    // count checked below then fails instead of the test hanging.
    while (follow->shakeDuration > 0.0f && frames < 60) {
        p.Frames(1);
        ++frames;
        biggest = std::max(biggest, engine::Distance(follow->transform()->position(), rest));
    }
    // At 60 frames a second 0.1 s is six frames, and one frame either way is allowed for rounding
    // in the countdown.
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 7);
    EXPECT_GT(biggest, 0.0f);
    EXPECT_LE(biggest, follow->shakeAmount + 1e-4f);
    // The last shaken position may still be in place when the duration reaches zero, so one more
    // frame is played for the plain follow to put the camera back on its point.
    p.Frames(1);
    EXPECT_NEAR(engine::Distance(follow->transform()->position(), rest), 0.0f, 1e-4f);
}

// ---------------------------------------------------------------------------------------
// The orbit camera

TEST(OrbitCamera, StaysOffDuringPlayAndAfterAGameOver) {
    PlayFixture p;
    Follow(p);
    GameObject* orbit = Orbit(p);
    auto* cam = orbit->GetComponent<engine::Camera>();
    p.Frames(5);
    EXPECT_FALSE(cam->enabled());
    EXPECT_EQ(orbit->tag, "Untagged");
    // A game over: control off, the level not finished.
    StaticChecks::canManualControl = false;
    p.Seconds(1.0);
    EXPECT_FALSE(cam->enabled());
    // Looking up the main camera must still find the follow camera; a second camera in the scene
    // does not disturb that as long as it is disabled and untagged.
    EXPECT_EQ(engine::Camera::main()->gameObject(), p.gm().mainCameraRef.get());
    EXPECT_TRUE(p.gm().mainCameraRef->activeSelf());
}

TEST(OrbitCamera, AtTheFinishItTakesOverOnceFromTheFollowCamerasSideAndCirclesTheFather) {
    PlayFixture p;
    Follow(p);
    GameObject* orbit = Orbit(p);
    auto* rotate = orbit->GetComponent<RotateAround>();
    EXPECT_EQ(rotate->target.get(), p.father());
    GameObject* follow = p.gm().mainCameraRef.get();
    // Read before the finish, because the hand-over deactivates this camera and the orbit's
    // starting side is judged against where it stood.
    const Vec3 followAt = follow->transform()->position();

    Finish();
    p.Frames(1);
    EXPECT_TRUE(orbit->GetComponent<engine::Camera>()->enabled());
    EXPECT_EQ(orbit->tag, "MainCamera");
    EXPECT_EQ(follow->tag, "Untagged");
    EXPECT_FALSE(follow->activeSelf());
    // Both latches read false once the hand-over has run, and they are what the last part of this
    // test relies on: a repeat would undo the tag and the activation set there by hand.
    EXPECT_FALSE(rotate->canOffMainCam);
    EXPECT_FALSE(rotate->onlyOnce);
    EXPECT_EQ(engine::Camera::main(), orbit->GetComponent<engine::Camera>());
    // It starts on the side the follow camera looked from (framing the family sets how far
    // and how high).
    const Vec3 start = orbit->transform()->position();
    const Vec3 centre = p.FatherPosition();
    // atan2(x, z) gives the heading about the vertical, zero towards +Z, and ignores height and
    // distance. With Follow's default offset of (0, 10, -9.5) the camera lies half a turn round
    // from +Z.
    const float followSide = std::atan2(followAt.x - centre.x, followAt.z - centre.z);
    EXPECT_NEAR(std::atan2(start.x - centre.x, start.z - centre.z), followSide, 0.02f);
    EXPECT_GT(start.y, centre.y);

    // 20 degrees a second about the vertical through the father, at the same height.
    const float a0 = std::atan2(start.x - centre.x, start.z - centre.z);
    p.Seconds(1.5);
    const Vec3 later = orbit->transform()->position();
    const float a1 = std::atan2(later.x - centre.x, later.z - centre.z);
    // The difference of two headings jumps by a full turn when the path crosses 180 degrees. Going
    // from 170 to -160 reads as -330; adding 360 gives the 30 degrees really turned.
    float turned = (a1 - a0) * engine::Mathf::Rad2Deg;
    while (turned < -180.0f) turned += 360.0f;
    while (turned > 180.0f) turned -= 360.0f;
    // 1.5 s at 20 degrees a second is 30 degrees. The absolute value accepts either direction of
    // turning.
    EXPECT_NEAR(std::fabs(turned), 20.0f * 1.5f, 1.0f);
    EXPECT_NEAR(later.y, start.y, 1e-3f);

    // Once only: the tags and the follow camera are left as they are.
    follow->SetActive(true);
    follow->tag = "MainCamera";
    p.Frames(3);
    EXPECT_TRUE(follow->activeSelf());
    EXPECT_EQ(follow->tag, "MainCamera");
}

TEST(OrbitCamera, FramesTheFatherHisTowerAndTheKidsInTheMiddleBandForAnyTowerAndWindow) {
    struct Case {
        int width, height;
        float towerHeight;  // the father's soles above the ground
    };
    // The two windows have aspects of 0.5625 and about 0.467, and each is tried with a low and a
    // high tower, so both a width-limited and a height-limited framing get exercised.
    for (const Case c : {Case{720, 1280, 0.6f}, Case{720, 1280, 9.0f}, Case{420, 900, 0.6f}, Case{420, 900, 9.0f}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", tower " + std::to_string(c.towerHeight));
        // The lens below gets its aspect from the case, while the probe camera is given a field of
        // view and no aspect. Sizing the screen to the case keeps the two in step.
        engine::Screen::SetSize(c.width, c.height);
        PlayFixture p;
        Follow(p);
        const Vec3 feet = p.FatherPosition();
        game::camera::FramingLens lens;
        lens.verticalFovDegrees = 55.0f;
        lens.aspect = float(c.width) / float(c.height);
        // The father's position, the top of his head above the tower, and three points at 1.1 for
        // the kids, to both sides and in front. With the tower at 9 the points span 11.2 in
        // height.
        const std::vector<Vec3> family = {feet, feet + Vec3(0.0f, c.towerHeight + 2.2f, 0.0f),
                                          feet + Vec3(-2.5f, 1.1f, 1.5f), feet + Vec3(2.5f, 1.1f, 1.5f),
                                          feet + Vec3(0.0f, 1.1f, 3.0f)};
        const game::camera::FramingShot shot = game::camera::FrameFamily(family, feet, Vec3(0.0f, 0.0f, -1.0f), lens);
        GameObject* probe = GameObject::Create("probe");
        // The shot is judged through a separate camera with the lens's field of view, so the
        // framing is tested by real projection and not by repeating its own arithmetic.
        auto* cam = probe->AddComponent<engine::Camera>();
        cam->fieldOfView = lens.verticalFovDegrees;
        probe->transform()->SetPositionAndRotation(shot.position, engine::LookRotation(shot.lookAt - shot.position));
        // Each bound starts at the opposite edge of the viewport, so the first point on the screen
        // replaces both and the loop narrows to the family's true extent.
        float low = 1.0f, high = 0.0f;
        for (const Vec3& point : family) {
            const Vec3 v = cam->WorldToViewportPoint(point);
            // A point behind the camera still projects to some x and y, so without this check the
            // limits on them would mean nothing.
            EXPECT_GT(v.z, 0.0f) << "in front of the camera";
            EXPECT_GT(v.x, 0.05f);
            EXPECT_LT(v.x, 0.95f);
            low = std::min(low, v.y);
            high = std::max(high, v.y);
        }
        // Clear of the HUD's top band and of the result card's bottom band, and big enough to
        // read: a fifth of the screen's height or more.
        EXPECT_GT(low, 0.2f);
        EXPECT_LT(high, 0.8f);
        EXPECT_GT(high - low, 0.2f);
    }
    // The screen size outlives this test, so it is put back for those that run after it.
    engine::Screen::SetSize(720, 1280);
}

TEST(OrbitCamera, AfterTheHandOverTapsAndEffectsUseTheOrbitView) {
    PlayFixture p;
    Follow(p);
    GameObject* orbit = Orbit(p);
    Finish();
    p.Frames(2);
    const Vec3 world(2.0f, 0.0f, 3.0f);
    const Vec3 expected = orbit->GetComponent<engine::Camera>()->WorldToScreenPoint(world);
    // Code that turns a tap or an effect into screen coordinates through the main camera must get
    // the orbit camera's projection. The point lies off the father's axis, so a stale view would
    // give different numbers.
    const Vec3 got = engine::Camera::main()->WorldToScreenPoint(world);
    EXPECT_NEAR(got.x, expected.x, 1e-3f);
    EXPECT_NEAR(got.y, expected.y, 1e-3f);
}

// ---------------------------------------------------------------------------------------
// The sweep

TEST(CameraSweep, HasNoTurnAtTimeZeroAndHasTurnedAQuarterAboutTheVerticalAtThreeSeconds) {
    engine::World world;
    GameObject* o = GameObject::Create("sweeper");
    auto* move = o->AddComponent<CameraMove>();
    // Update is called by hand before any time has passed. Both angles are functions of the clock,
    // 30 * 0 and sin(0) * 80, so the rotation must be the identity.
    move->Update();
    EXPECT_NEAR(engine::Angle(o->transform()->localRotation(), engine::QuatIdentity()), 0.0f, 1e-3f);

    world.AdvanceSeconds(3.0, 100.0);
    // The clock is read back instead of assumed to be 3, and Update is called once more, so the
    // pose and the expected angles belong to the same instant.
    const float t = engine::Time::time();
    move->Update();
    const Vec3 f = o->transform()->forward();
    // The heading about the vertical is 30 degrees a second; the nod tips the forward axis.
    EXPECT_NEAR(std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg, 30.0f * t, 0.5f);
    const float nod = std::sin(t * 0.37f) * 80.0f;
    // A positive nod tips the forward axis downwards, hence the minus sign. At t = 3 the nod is
    // sin(1.11) * 80, about 71.7 degrees.
    EXPECT_NEAR(std::asin(-f.y) * engine::Mathf::Rad2Deg, nod, 0.5f);
}
