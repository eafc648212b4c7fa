// A small gameplay scene for the enemy tests: the test gameplay scene (for its effects, life
// bar and level outcome) with physics, navigation and animation running, a flat ground that
// is both solid and baked for agents, the enemy templates, and helpers to place a father and
// to run the clock. Shared by the characters, navigation and behaviours test programs.
#pragma once

#include "support/game/GameplayFixture.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/Boss.h"
#include "game/characters/HumanAnimController.h"
#include "game/characters/SmallEnemyOutfitHandler.h"
#include "game/content/enemies/EnemyTemplates.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/player/PlayerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace enemytest {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

class EnemyScene : public ::testing::Test {
public:
    testing_support::GameplayFixture f;
    engine::PhysicsSystem physics;
    engine::NavigationSystem nav;
    engine::AnimationSystem anim;
    GameObject* ground = nullptr;
    engine::NavMeshSurface* surface = nullptr;

    EnemyScene() {
        f.world().AddSystem(&physics);
        f.world().AddSystem(&nav);
        f.world().AddSystem(&anim);
        f.LoadGameplay();
        Boss::bossHealth = Boss::kFullHealth;
        SmallEnemyOutfitHandler::selectedOutfit = 0;
        SmallEnemyOutfitHandler::canshowTie = 0;
        HumanAnimController::ResetFlags();
        engine::Random::InitState(7);
        game::enemies::RegisterEnemyTemplates();
        // A wide floor with its top at y = 0, far from the test scene's own level.
        ground = GameObject::Create("TestGround");
        ground->transform()->SetPosition(Vec3(0.0f, 0.0f, 200.0f));
        GameObject* slab = GameObject::Create("slab", ground->transform());
        slab->transform()->SetLocalPosition(Vec3(0.0f, -0.5f, 0.0f));
        auto* box = slab->AddComponent<engine::BoxCollider>();
        box->SetSize(Vec3(60.0f, 1.0f, 60.0f));
        slab->AddComponent<engine::NavMeshSource>(engine::NavMeshSourceKind::Walkable, Vec3(0.0f), Vec3(60.0f, 1.0f, 60.0f));
        surface = ground->AddComponent<engine::NavMeshSurface>();
    }
    ~EnemyScene() override {
        f.world().RemoveSystem(&anim);
        f.world().RemoveSystem(&nav);
        f.world().RemoveSystem(&physics);
    }

    // A point on the test floor (its centre is at z = 200).
    static Vec3 At(float x, float z) { return Vec3(x, 0.0f, 200.0f + z); }

    void Bake() {
        const engine::NavMeshBakeResult r = surface->Bake();
        ASSERT_TRUE(r.ok()) << r.message;
    }

    GameplayManager& gm() { return f.gm(); }
    void Seconds(double s) { f.Seconds(s); }
    void Frames(int n) { f.Frames(n); }
    // Runs 60 Hz frames until `done` holds; false when `maxSeconds` pass first.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10.0) {
        for (int i = 0; i < int(maxSeconds * 60.0); ++i) {
            Frames(1);
            if (done()) return true;
        }
        return false;
    }

    GameObject* Spawn(const char* templateName, Vec3 position, engine::Quat rotation = engine::QuatIdentity()) {
        engine::TemplateRef t = engine::Templates::Get(templateName);
        EXPECT_TRUE(t) << templateName;
        return engine::Instantiate(t, position, rotation);
    }

    // The father as the game has him for contacts: tag "Player", a kinematic body and a
    // trigger volume, with the player controller. Control is handed over once he has started.
    GameObject* Father(Vec3 position) {
        GameObject* father = GameObject::Create("Father");
        father->tag = "Player";
        father->transform()->SetPosition(position);
        auto* body = father->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        auto* box = father->AddComponent<engine::BoxCollider>();
        box->SetCenter(Vec3(0.0f, 0.9f, 0.0f));
        box->SetSize(Vec3(0.8f, 1.8f, 0.8f));
        box->SetIsTrigger(true);
        father->AddComponent<PlayerController>();
        Frames(1);
        StaticChecks::canManualControl = true;
        return father;
    }

    // Whether the level was lost (the outcome's first step has run).
    static bool GameOverCalled() { return !StaticChecks::canCheckForGameOver; }

    int Count(const std::vector<std::string>& sounds, const std::string& name) {
        return int(std::count(sounds.begin(), sounds.end(), name));
    }

    // Objects named `name` that exist now (active or not).
    int Alive(const std::string& name) {
        int n = 0;
        for (GameObject* o : f.world().objects()) {
            if (o->name == name && !o->isDestroyPending()) ++n;
        }
        return n;
    }
};

}  // namespace enemytest
