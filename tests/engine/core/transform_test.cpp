/*
 * Checks the geometry behind transforms and cameras by comparing results with hand-worked points
 * or by converting there and back. The transform tests cover parent and child spaces, Euler angles
 * and rotation about a point; the camera test goes from world to screen and back. Vectors are
 * compared within a tolerance because rotations leave small rounding errors.
 */
#include "engine/core/Camera.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(TransformMath, HierarchyConversionsAndSetParent) {
    World world;
    auto* parent = GameObject::Create("p");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("c", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 1});
    // Yaw 90 turns local +Z toward +X; scale 2 doubles it.
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(parent->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    // With true the world position is kept. With false, below, the local numbers are kept, so the
    // same (12, 0, 0) is read in the parent's space and the child moves in the world.
    child->transform()->SetParent(nullptr, true);
    ExpectNear(child->transform()->position(), {12, 0, 0});
    child->transform()->SetParent(parent->transform(), false);
    ExpectNear(child->transform()->localPosition(), {12, 0, 0});
    EXPECT_EQ(parent->transform()->GetChild(0), child->transform());
    EXPECT_EQ(parent->transform()->GetChild(5), nullptr);
}

TEST(TransformMath, EulerRoundTripAndAxes) {
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(45, 0, 0), Vec3(350, 180, 5)}) {
        Quat q = FromEuler(e);
        // Compares the rotations and not the angles, since different Euler triples can describe
        // the same rotation.
        EXPECT_LT(Angle(q, FromEuler(ToEuler(q))), 0.01f);
    }
    World world;
    auto* go = GameObject::Create("g");
    go->transform()->LookAt(Vec3(5, 0, 0));
    ExpectNear(go->transform()->forward(), {1, 0, 0});
    ExpectNear(go->transform()->up(), {0, 1, 0});
    go->transform()->SetPosition({0, 0, -10});
    go->transform()->RotateAround({0, 0, 0}, Vectors::up, 90);
    // Turning about the vertical axis through the origin must keep both the distance of 10 and the
    // height of 0.
    EXPECT_NEAR(glm::length(go->transform()->position()), 10.0f, 1e-4f);
    EXPECT_NEAR(go->transform()->position().y, 0.0f, 1e-4f);
    go->transform()->SetRotation(QuatIdentity());
    go->transform()->Translate({0, 0, 2});
    go->transform()->Translate({0, 0, 2}, Space::World);
}

TEST(TransformMath, CameraConversionsRoundTrip) {
    World world;
    Screen::SetSize(720, 1280);
    auto* go = GameObject::Create("cam");
    go->tag = "MainCamera";
    auto* cam = go->AddComponent<Camera>();
    go->transform()->SetPosition({0, 10, -10});
    go->transform()->LookAt(Vec3(0, 0, 5));
    EXPECT_EQ(Camera::main(), cam);
    for (Vec3 w : {Vec3(0, 0, 5), Vec3(3, 1, 8), Vec3(-4, 0, 20)}) {
        Vec3 s = cam->WorldToScreenPoint(w);
        // The trip back works because the screen point carries depth in z; x and y alone would
        // give just a ray.
        ExpectNear(cam->ScreenToWorldPoint(s), w, 1e-3f);
        Ray r = cam->ScreenPointToRay(s);
        Vec3 toW = glm::normalize(w - r.origin);
        ExpectNear(toW, r.direction, 1e-3f);
    }
    // The centre of the screen looks along the camera's forward.
    Ray centre = cam->ScreenPointToRay({360, 640, 0});
    // (360, 640) is half of the 720 x 1280 screen set above.
    ExpectNear(centre.direction, go->transform()->forward(), 1e-4f);
    // +X in the world appears to the right on screen.
    EXPECT_GT(cam->WorldToScreenPoint({2, 0, 5}).x, cam->WorldToScreenPoint({0, 0, 5}).x);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(MathHelpers, PingPongRandomAndGradients) {
    EXPECT_FLOAT_EQ(Mathf::PingPong(0.25f, 1), 0.25f);
    // With length 1 the value rises to 1 and falls back over a period of 2, so 1.5 gives 2 - 1.5 =
    // 0.5.
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 1), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(2.0f, 1), 0.0f);
    Gradient g({Color::Red(), Color::Blue()});
    EXPECT_EQ(g.colorKeys.size(), 2u);
    EXPECT_EQ(g.Evaluate(0), Color::Red());
}
