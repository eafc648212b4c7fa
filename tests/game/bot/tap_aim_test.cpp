// Aiming a tap: where the ray through the screen point lands is where the father goes, so the
// bot must refuse points that land elsewhere (a wall or tall trigger in front, a guard, a
// button, the screen's edge) and walk its aim past what catches the ray.
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"
#include "game/bot/TapAim.h"

#include <gtest/gtest.h>

using engine::Vec3;
using namespace game::bot;

namespace {

struct TapScene : ::testing::Test {
    engine::World world;
    engine::PhysicsSystem physics;
    engine::UISystem ui;

    void SetUp() override {
        world.AddSystem(&physics);
        world.AddSystem(&ui);
        // Behind and above the start, looking down the track, as the follow camera does.
        engine::GameObject* cam = engine::GameObject::Create("Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>()->fieldOfView = 55.0f;
        cam->transform()->SetPosition(Vec3(0.0f, 13.0f, -10.5f));
        cam->transform()->LookAt(Vec3(0.0f, 0.0f, 8.0f));
        Box("ground", Vec3(0.0f, -0.5f, 40.0f), Vec3(12.0f, 1.0f, 100.0f));
    }
    // The world outlives the systems declared after it: take them out before they go.
    void TearDown() override {
        world.RemoveSystem(&ui);
        world.RemoveSystem(&physics);
    }
    engine::GameObject* Box(const char* name, Vec3 centre, Vec3 size, bool trigger = false, int layer = 0) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->layer = layer;
        o->transform()->SetPosition(centre);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return o;
    }
};

}  // namespace

TEST_F(TapScene, AnOpenPointOfGroundLandsWhereAimed) {
    const TapAim aim = AimAt(Vec3(2.0f, 0.0f, 10.0f));
    ASSERT_TRUE(aim.ok) << aim.why;
    EXPECT_NEAR(aim.landing.x, 2.0f, 0.05f);
    EXPECT_NEAR(aim.landing.z, 10.0f, 0.05f);
    EXPECT_FLOAT_EQ(aim.landing.y, 0.05f) << "destinations are always just above the ground";
    EXPECT_FALSE(aim.hitsEnemy);
    // The screen point really is that spot of the world.
    const Vec3 back = engine::Camera::main()->WorldToScreenPoint(Vec3(2.0f, 0.0f, 10.0f));
    EXPECT_NEAR(aim.screen.x, back.x, 1.0f);
    EXPECT_NEAR(aim.screen.y, back.y, 1.0f);
}

TEST_F(TapScene, ATallTriggerInFrontIsTappedThroughAndASolidOneOnlyOnTheIgnoredLayer) {
    // Two metres tall and thin, across the track just before the target.
    Box("zone", Vec3(0.0f, 1.0f, 9.0f), Vec3(12.0f, 2.0f, 0.4f), true);
    TapAim aim = AimAt(Vec3(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(aim.ok) << "taps see no trigger volume: " << aim.why;

    engine::GameObject* strip = Box("strip", Vec3(0.0f, 1.0f, 8.0f), Vec3(12.0f, 2.0f, 0.4f));
    aim = AimAt(Vec3(0.0f, 0.0f, 10.0f));
    EXPECT_FALSE(aim.ok) << "the ray lands on the solid strip's face short of the target, or overshoots it past the top";
    strip->layer = 2;  // the ignore-raycast layer
    aim = AimAt(Vec3(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(aim.ok) << aim.why;
}

TEST_F(TapScene, ALowStepInFrontIsAimedPast) {
    // A kerb 0.3 m high catches the ray a little short; aiming beyond makes up for it.
    Box("kerb", Vec3(0.0f, 0.15f, 9.5f), Vec3(12.0f, 0.3f, 1.0f));
    const TapAim aim = AimAt(Vec3(0.0f, 0.0f, 9.8f), 0.3f);
    ASSERT_TRUE(aim.ok) << aim.why;
    EXPECT_NEAR(aim.landing.z, 9.8f, 0.3f);
}

TEST_F(TapScene, AGuardUnderThePointWouldStartAChase) {
    Box("guard", Vec3(1.0f, 1.0f, 12.0f), Vec3(1.0f, 2.0f, 1.0f))->tag = "Enemy";
    const TapAim aim = AimAt(Vec3(1.0f, 0.0f, 12.0f), 3.0f);
    EXPECT_FALSE(aim.ok);
    EXPECT_TRUE(aim.hitsEnemy);
}

TEST_F(TapScene, PointsOffScreenOrBehindTheCameraAreRefused) {
    EXPECT_FALSE(AimAt(Vec3(30.0f, 0.0f, 5.0f)).ok) << "far to the side";
    EXPECT_FALSE(AimAt(Vec3(0.0f, 0.0f, -20.0f)).ok) << "behind the camera";
    EXPECT_FALSE(AimAt(Vec3(0.0f, 0.0f, 400.0f)).ok) << "past the end of the ground: nothing to land on";
}

TEST_F(TapScene, ButtonsAndTheScreenEdgeAreNotTapped) {
    const Vec3 s = engine::Camera::main()->WorldToScreenPoint(Vec3(0.0f, 0.0f, 10.0f));
    const engine::Vec2 point(s.x, s.y);
    EXPECT_TRUE(TapPointFree(point));
    engine::GameObject* canvas = engine::ui::MakeCanvas();
    engine::ui::MakeButton(canvas->transform(), "Settings", "", "SettingMenuOnBtnFunc", [] {},
                           engine::ui::Place::At({0.0f, 0.0f}, {point.x - 60.0f, point.y - 60.0f}, {120.0f, 120.0f}));
    engine::UISystem::Layout();
    EXPECT_FALSE(TapPointFree(point)) << "a tap there would press the button too";
    EXPECT_FALSE(AimAt(Vec3(0.0f, 0.0f, 10.0f)).ok);
    EXPECT_FALSE(TapPointFree(engine::Vec2(kTapMargin * 0.5f, 600.0f)));
    EXPECT_FALSE(TapPointFree(engine::Vec2(360.0f, 1280.0f - kTapMargin * 0.5f)));
}
