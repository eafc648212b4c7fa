// The model the player turns by dragging, and the background strip that recycles its panels.
#include "motion_scene.h"

#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/behaviours/motion/BGLooper.h"
#include "game/behaviours/motion/PlayerRotater.h"

using namespace engine;
using motion_test::AngleBetween;
using motion_test::MotionScene;

namespace {

// A camera ten units in front of a two-unit box at the origin, with input fed as pointer events.
// Tests press on or off the model and compare its rotation before and after.
struct Drag : MotionScene {
    PlayerRotater* rotater = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        MotionScene::SetUp();
        Screen::SetSize(720, 1280);
        GameObject* cam = GameObject::Create("camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition(Vec3(0, 0, -10));
        cam->transform()->LookAt(Vec3(0, 0, 0));
        camera = cam->AddComponent<Camera>();
        GameObject* model = GameObject::Create("model");
        model->transform()->SetPosition(Vec3(0, 0, 0));
        model->AddComponent<BoxCollider>()->SetSize(Vec3(2, 2, 2));
        rotater = model->AddComponent<PlayerRotater>();
        // One frame lets the components start before a test records the starting rotation.
        world.Advance(1, 60);
    }
    Vec2 OnModel() const {
        // Asks the camera where the model's centre appears instead of fixing a pixel, so the press
        // still lands on the model if the screen size or camera changes.
        const Vec3 s = camera->WorldToScreenPoint(Vec3(0, 0, 0));
        return Vec2(s.x, s.y);
    }
    // A press at `from`, dragged sideways by `dx` pixels a frame for `frames` frames.
    void DragFrom(Vec2 from, float dx, int frames) {
        // The press, each move and the release get a frame of their own, so the drag is seen as
        // steady motion. With dx 20 and 10 frames the pointer travels 200 pixels.
        Input::Push({InputEventType::PointerDown, from, {}});
        world.Advance(1, 60);
        Vec2 p = from;
        for (int i = 0; i < frames; ++i) {
            p.x += dx;
            Input::Push({InputEventType::PointerMove, p, {}});
            world.Advance(1, 60);
        }
        Input::Push({InputEventType::PointerUp, p, {}});
        world.Advance(1, 60);
    }
    // An angle in degrees without a sign: it tells how far the model turned, not which way.
    float Turned(Quat start) const { return AngleBetween(start, rotater->transform()->rotation()); }
};

TEST_F(Drag, PressOnTheModelTurnsItAboutTheVerticalWhileInControl) {
    StaticChecks::canManualControl = true;
    const Quat start = rotater->transform()->rotation();
    DragFrom(OnModel(), 20.0f, 10);
    EXPECT_GT(Turned(start), 0.5f);
    // A turn about the vertical leaves the up vector where it was, while a tilt would move its
    // tip.
    EXPECT_LT(glm::length(rotater->transform()->rotation() * Vec3(0, 1, 0) - Vec3(0, 1, 0)), 1e-3f);
    EXPECT_LT(glm::length(rotater->transform()->position()), 1e-4f);  // turns in place
}

TEST_F(Drag, IgnoredWithoutControlOrWhenThePressBeganElsewhere) {
    const Quat start = rotater->transform()->rotation();
    StaticChecks::canManualControl = false;
    DragFrom(OnModel(), 20.0f, 10);
    EXPECT_LT(Turned(start), 1e-3f);

    // Control is given back first, so the place of the press is the one thing left that can keep
    // the model still.
    StaticChecks::canManualControl = true;
    DragFrom(Vec2(10.0f, 10.0f), 20.0f, 10);  // a corner of the screen, off the model
    EXPECT_LT(Turned(start), 1e-3f);
}

// Builds a trigger box and panels that are moved by hand, so a test decides when a panel enters
// the looper.
struct Looper : MotionScene {
    GameObject* MakePanel(Vec3 pos, float width) {
        GameObject* p = GameObject::Create("panel");
        p->transform()->SetPosition(pos);
        p->AddComponent<BoxCollider>()->SetSize(Vec3(width, 1, 1));
        auto* body = p->AddComponent<Rigidbody>();
        // Kinematic, so gravity doesn't move the panel and the position checks see just the test's
        // move and the looper's shift.
        body->SetIsKinematic(true);
        return p;
    }
    BGLooper* MakeLooper(Vec3 pos, int panels) {
        GameObject* l = GameObject::Create("looper");
        l->transform()->SetPosition(pos);
        auto* box = l->AddComponent<BoxCollider>();
        box->SetSize(Vec3(1, 4, 4));
        box->SetIsTrigger(true);
        auto* looper = l->AddComponent<BGLooper>();
        looper->numBGPanels = panels;
        return looper;
    }
};

TEST_F(Looper, EnteringPanelIsSentNWidthsLessAFractionAlongX) {
    struct Case {
        int panels;
        float width;
        float shift;
    } cases[] = {{4, 10.0f, 37.5f}, {10, 2.0f, 19.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panels);
        BGLooper* looper = MakeLooper(Vec3(-100, 3, 0), c.panels);
        // Starts 50 units away, well clear of the looper's one-unit-wide box, so the first check
        // shows that nothing moves before contact.
        GameObject* panel = MakePanel(Vec3(-150, 3, 0.5f), c.width);
        world.Advance(2, 60);
        EXPECT_FLOAT_EQ(panel->transform()->position().x, -150.0f);
        panel->transform()->SetPosition(Vec3(-100, 3, 0.5f));  // scrolls into the looper
        // Several frames pass, so the check also fails if the panel is shifted more than once.
        // After one shift it is clear of the looper: the wide panel then spans x -67.5 to -57.5.
        world.AdvanceSeconds(0.1, 60);
        EXPECT_NEAR(panel->transform()->position().x, -100.0f + c.shift, 1e-3f);
        EXPECT_FLOAT_EQ(panel->transform()->position().y, 3.0f);
        EXPECT_FLOAT_EQ(panel->transform()->position().z, 0.5f);
        // Both go before the next case, which builds its pair at the same places and would
        // otherwise meet the old ones.
        Destroy(looper->gameObject());
        Destroy(panel);
        world.Advance(1, 60);
    }
}

// The ball sits inside the trigger from the start, but has no box to take a width from, so it must
// stay at x 0.
TEST_F(Looper, NonBoxColliderIsLeftWhereItIs) {
    MakeLooper(Vec3(0, 0, 0), 4);
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition(Vec3(0, 0, 0));
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
    world.AdvanceSeconds(0.1, 60);
    EXPECT_FLOAT_EQ(ball->transform()->position().x, 0.0f);
}

}  // namespace
