/*
 * Builds a small playable level on top of GameplayFixture and gives tests input, contact objects
 * and access to the father's components. The constructor works in a fixed order: launch values and
 * level number, gameplay scene, camera, ground, bake, father, first frame, control. Input methods
 * only queue events, so a test must advance frames afterwards for them to take effect. The
 * component getters look their target up again on each call and assert that it exists.
 */
#include "support/game/PlayFixture.h"

#include "engine/core/Camera.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/HumanAnimController.h"
#include "game/characters/KidAnimController.h"
#include "game/characters/ObstacleAnimController.h"
#include "game/content/prefabs/FatherPrefab.h"
#include "game/content/prefabs/Prefabs.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/player/PlayerController.h"
#include "game/progress/StackController.h"

using engine::GameObject;
using engine::Vec3;

namespace testing_support {

PlayFixture::PlayFixture(PlayOptions options, GameplaySceneOptions scene) : f(scene) {
    systems.emplace(world(), game::GameSystems::Physics | game::GameSystems::Navigation | game::GameSystems::Animation);
    // These flags are static and outlive a fixture, so values left by an earlier test would carry
    // over into this one.
    HumanAnimController::ResetFlags();
    KidAnimController::die = false;
    ObstacleAnimController::callForRed = ObstacleAnimController::callForGreen = ObstacleAnimController::callForBlue = false;
    game::prefabs::RegisterPrefabTemplates();

    // Set before LoadGameplay, because the scene's set-up runs inside that call.
    StaticChecks::currentLevel = options.level;
    StaticChecks::HighestUnlockedLevel = options.level;
    f.LoadGameplay();

    GameplayManager& m = gm();
    // Play has been pressed: the menu is gone and taps reach the world alone.
    if (m.mainMenuParent) m.mainMenuParent->SetActive(false);
    // Straight down from high above: screen and ground line up.
    if (m.mainCameraRef) {
        m.mainCameraRef->transform()->SetPositionAndRotation(Vec3(0.0f, 40.0f, 0.0f), engine::FromEuler(90.0f, 0.0f, 0.0f));
    }

    world().BeginBuild();
    GameObject* ground = GameObject::Create("testGround", m.allLevelGraphicParent ? m.allLevelGraphicParent->transform() : nullptr);
    // The top face lies at y = -0.5 + 1.0 / 2 = 0, spanning x from -20 to 20 and z from -40 to 40.
    // The collider and the navigation source share these numbers, so physics and navigation agree
    // on the ground.
    const Vec3 centre(0.0f, -0.5f, 0.0f), size(40.0f, 1.0f, 80.0f);
    auto* box = ground->AddComponent<engine::BoxCollider>();
    box->SetCenter(centre);
    box->SetSize(size);
    ground->AddComponent<engine::NavMeshSource>(engine::NavMeshSourceKind::Walkable, centre, size);
    ground_ = ground;
    world().EndBuild();
    // Baked before the father is built, so the walkable surface is already there when he appears.
    Bake();

    if (options.withFather) {
        world().BeginBuild();
        GameObject* father = game::prefabs::BuildFather(nullptr, options.startBalls);
        father->transform()->SetPosition(options.fatherAt);
        father_ = father;
        world().EndBuild();
    }
    // The father already exists here but no frame has run, so the hook can still change what Start
    // will see.
    if (options.beforeFirstFrame) options.beforeFirstFrame();
    // Start runs in the first frame; control is handed over after it, as "gameStart" does.
    Frames(1);
    // When manualControl is false the flag is left as the scene set it, not forced to false.
    if (options.manualControl) StaticChecks::canManualControl = true;
}

PlayFixture::~PlayFixture() {
    // The systems were built on f's world, so they are dropped while it still exists.
    systems.reset();
}

// Does nothing when the level parent or its surface is missing.
void PlayFixture::Bake() {
    GameplayManager& m = gm();
    if (!m.allLevelGraphicParent) return;
    if (auto* surface = m.allLevelGraphicParent->GetComponent<engine::NavMeshSurface>()) surface->Bake();
}

// father_ is empty when the fixture was made with withFather false, and the assertion then fails;
// the same holds for stack() and model().
PlayerController& PlayFixture::player() const {
    PlayerController* p = father_ ? father_->GetComponent<PlayerController>() : nullptr;
    BV_ASSERT(p != nullptr, "the fixture has no father");
    return *p;
}

StackController& PlayFixture::stack() const {
    StackController* s = father_ ? father_->GetComponentInChildren<StackController>(true) : nullptr;
    BV_ASSERT(s != nullptr, "the fixture's father has no stack");
    return *s;
}

HumanAnimController& PlayFixture::model() const {
    HumanAnimController* h = father_ ? father_->GetComponentInChildren<HumanAnimController>(true) : nullptr;
    BV_ASSERT(h != nullptr, "the fixture's father has no model");
    return *h;
}

void PlayFixture::TapScreen(engine::Vec2 pixels) { engine::Input::PushTap(pixels); }

// Projects through whichever camera is main at the time of the call, so a tap still lands on the
// point after the camera has moved. The depth in s.z is dropped.
void PlayFixture::TapAt(Vec3 w) {
    engine::Camera* cam = engine::Camera::main();
    BV_ASSERT(cam != nullptr, "no main camera to tap through");
    const Vec3 s = cam->WorldToScreenPoint(w);
    TapScreen(engine::Vec2(s.x, s.y));
}

// Both events are queued together, with no frame run between them.
void PlayFixture::Key(const std::string& key) {
    engine::Input::Push({.type = engine::InputEventType::KeyDown, .key = key});
    engine::Input::Push({.type = engine::InputEventType::KeyUp, .key = key});
}

// The fixture keeps no reference to the object, unlike the father and the ground, so the caller
// holds the only pointer handed out.
GameObject* PlayFixture::Trigger(const std::string& name, const std::string& tag, Vec3 at, Vec3 size) {
    GameplayManager& m = gm();
    GameObject* o = GameObject::Create(name, m.allLevelGraphicParent ? m.allLevelGraphicParent->transform() : nullptr);
    o->tag = tag;
    o->transform()->SetPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return o;
}

// Without a father this gives the origin, which looks the same as a father standing there.
Vec3 PlayFixture::FatherPosition() const { return father_ ? father_->transform()->position() : Vec3(0.0f); }

void PlayFixture::PlaceFather(Vec3 at) {
    if (!father_) return;
    if (auto* agent = father_->GetComponent<engine::NavMeshAgent>()) {
        // With an agent the move goes through Warp, so that the agent and the transform agree on
        // where he is; the transform is written directly only when there is no agent.
        agent->Warp(at);
    } else {
        father_->transform()->SetPosition(at);
    }
}

}  // namespace testing_support
