// What the bot reads off a placed level: pickups, obstacles (and which of them belong to a
// gate that moves), and the route by z.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/bot/LevelSurvey.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vec3;
using namespace game::bot;

namespace {

// Each test gets a fresh world with physics and a bare "Level" root. Put hangs objects under that
// root, and LevelSurvey::Read is then handed the root.
struct SurveyScene : ::testing::Test {
    engine::World world;
    engine::PhysicsSystem physics;
    GameObject* level = nullptr;

    void SetUp() override {
        world.AddSystem(&physics);
        level = GameObject::Create("Level");
    }
    // Members are destroyed in reverse order, so physics dies before world. Taking it out here
    // keeps the world from holding a dead system.
    void TearDown() override { world.RemoveSystem(&physics); }
    // The position is set after parenting and is a world position: the Finish put at z 65 under a
    // parent at z 40 is read back at 65. A null parent means the level root, and a collider is
    // always made a trigger.
    GameObject* Put(const char* name, const char* tag, Vec3 at, GameObject* parent = nullptr, bool collider = false) {
        GameObject* o = GameObject::Create(name, (parent ? parent : level)->transform());
        o->tag = tag;
        o->transform()->SetPosition(at);
        if (collider) o->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        return o;
    }
};

}  // namespace

TEST_F(SurveyScene, ReadsPickupsHazardsAndTheRouteInOrderOfZ) {
    Put("coin", "coin", Vec3(1, 1, 10));
    Put("ball", "ball", Vec3(-1, 0, 5));
    GameObject* hidden = Put("coin", "coin", Vec3(0, 1, 20));
    hidden->SetActive(false);
    Put("bar", "obstacle", Vec3(0, 0.4f, 15), nullptr, true);
    GameObject* area = Put("Level_End_Mini_Game_Parent", "Untagged", Vec3(0, 0, 40));
    Put("Finish", "Finish", Vec3(0, 0, 65), area, true);
    Put("levelEnd", "levelend", Vec3(0, 0, 41), area, true);
    Put("5x", "Untagged", Vec3(7, 0, 50), area, true);
    Put("26x", "Untagged", Vec3(0, 0, 52), area, true);
    Put("progress", "levelprogress", Vec3(0, 0, 20), nullptr, true);

    LevelSurvey s;
    s.Read(level);
    ASSERT_EQ(s.pickups().size(), 3u) << "a hidden coin is still part of the level";
    int balls = 0, alive = 0;
    for (const Pickup& p : s.pickups()) {
        balls += p.kind == PickupKind::Ball;
        alive += p.alive();
    }
    EXPECT_EQ(balls, 1);
    EXPECT_EQ(alive, 2) << "but it is not there to pick up";
    ASSERT_EQ(s.hazards().size(), 1u);
    EXPECT_FALSE(s.hazards()[0].moving);
    EXPECT_TRUE(s.hasFinish());
    EXPECT_FLOAT_EQ(s.finish().z, 65.0f);
    // The reward area starts at the "levelend" object, z 41, not at its parent, z 40.
    EXPECT_FLOAT_EQ(s.rewardAreaZ(), 41.0f);
    std::vector<float> zs;
    for (const RoutePoint& r : s.route()) zs.push_back(r.position.z);
    // The objects were put down in another order, Finish before levelEnd and progress last, so the
    // sorted list shows that the route goes by z and not by place in the hierarchy.
    EXPECT_EQ(zs, (std::vector<float>{20, 41, 50, 65})) << "26x is no gate of the reward run";
}

TEST_F(SurveyScene, ObstaclesUnderAnAnimatedGateMoveWithIt) {
    GameObject* gate = Put("RedGate", "Untagged", Vec3(0, 0, 30));
    // The Animator sits on the gate's root, two levels above the obstacles, so the survey has to
    // look up through the leaves to find it.
    gate->AddComponent<engine::Animator>();
    GameObject* leaf = Put("door", "Untagged", Vec3(0.7f, 0, 30), gate);
    Put("gate.leafVolume", "obstacle", Vec3(0.7f, 0.7f, 30), leaf, true);
    GameObject* leaf2 = Put("door2", "Untagged", Vec3(-0.7f, 0, 30), gate);
    Put("gate.leafVolume", "obstacle", Vec3(-0.7f, 0.7f, 30), leaf2, true);
    Put("spikes", "obstacle", Vec3(3, 0.3f, 12), nullptr, true);

    LevelSurvey s;
    s.Read(level);
    ASSERT_EQ(s.gates().size(), 1u);
    EXPECT_EQ(s.gates()[0].root.get(), gate->transform());
    EXPECT_EQ(s.gates()[0].hazards.size(), 2u);
    int moving = 0;
    for (const Hazard& h : s.hazards()) {
        moving += h.moving;
        if (h.moving) {
            // With a single gate, 0 is its index in gates(); -1 marks an obstacle that belongs to
            // none, like the spikes.
            EXPECT_EQ(h.gate, 0);
        } else {
            EXPECT_EQ(h.gate, -1);
        }
    }
    EXPECT_EQ(s.hazards().size(), 3u);
    EXPECT_EQ(moving, 2);
    EXPECT_FALSE(s.hasFinish());
}

TEST_F(SurveyScene, AnEmptyHandleLeavesItEmpty) {
    LevelSurvey s;
    s.Read(level);
    // Null is a legal argument and must leave an empty survey rather than crash.
    s.Read(nullptr);
    EXPECT_TRUE(s.empty());
    EXPECT_TRUE(s.pickups().empty());
    EXPECT_TRUE(s.route().empty());
}
