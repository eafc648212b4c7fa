// The reward area's lane shuffle, and the reward area template.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "game/content/prefabs/FinishAreaPrefab.h"
#include "game/content/prefabs/Prefabs.h"
#include "game/gameplay/GameplayManager.h"
#include "game/progress/FinishRewardManager.h"
#include "support/game/PlayFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using testing_support::PlayFixture;

namespace {

// Returns the index of the lane whose x matches within 1e-4, or -1 when the object stands on none
// of them.
int LaneOf(float x) {
    for (int lane = 0; lane < 3; ++lane) {
        if (std::fabs(x - FinishRewardManager::kLaneX[lane]) < 1e-4f) return lane;
    }
    return -1;
}

}  // namespace

TEST(RewardLanes, ConsecutiveObjectsNeverShareALaneAndTheFirstNeverTakesLaneZero) {
    std::set<std::vector<int>> sequences;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        // A new world and manager for each seed, so the remembered lane starts afresh and no run
        // depends on the one before.
        engine::World world;
        // The multiplier spreads neighbouring seeds far apart, and the fixed list of seeds makes
        // every run repeatable.
        engine::Random::InitState(seed * 2654435761u);
        GameObject* area = GameObject::Create("area");
        std::vector<GameObject*> gates;
        world.BeginBuild();
        auto* manager = area->AddComponent<FinishRewardManager>();
        for (int i = 0; i < 3; ++i) {
            GameObject* g = GameObject::Create(std::to_string(i + 2) + "x");
            // Each gate gets its own height and depth, so the checks below can tell that the
            // shuffle changes x alone.
            g->transform()->SetPosition(Vec3(3.0f, 0.5f * float(i), 10.0f + 4.0f * float(i)));
            manager->rewardXObjs.emplace_back(g);
            gates.push_back(g);
        }
        // The gates are listed before the build closes, so the manager finds its list filled when
        // it wakes.
        world.EndBuild();
        world.Advance(1, 60.0);
        std::vector<int> lanes;
        for (int i = 0; i < 3; ++i) {
            const Vec3 p = gates[size_t(i)]->transform()->position();
            lanes.push_back(LaneOf(p.x));
            EXPECT_FLOAT_EQ(p.y, 0.5f * float(i));
            EXPECT_FLOAT_EQ(p.z, 10.0f + 4.0f * float(i));
        }
        ASSERT_NE(lanes[0], -1);
        // The remembered number starts at 0 and a draw may not repeat it, which rules lane 0 out
        // for the first gate.
        EXPECT_NE(lanes[0], 0) << "seed " << seed;
        EXPECT_NE(lanes[1], lanes[0]) << "seed " << seed;
        EXPECT_NE(lanes[2], lanes[1]) << "seed " << seed;
        EXPECT_EQ(manager->prevRandomSelectedNum, lanes[2]);
        sequences.insert(lanes);
    }
    // Every sequence the rule allows turns up: first 1 or 2, then never a repeat (8 in all).
    EXPECT_EQ(sequences.size(), 8u);
}

TEST(RewardLanes, GetRandomNumNeverRepeatsItself) {
    engine::World world;
    GameObject* o = GameObject::Create("area");
    auto* manager = o->AddComponent<FinishRewardManager>();
    // Starts from the manager's own remembered number, so even the first draw is checked against
    // it.
    int prev = manager->prevRandomSelectedNum;
    for (int i = 0; i < 500; ++i) {
        const int r = manager->GetRandomNum(0, 3);
        EXPECT_GE(r, 0);
        // The upper bound is exclusive: a range of 0 to 3 yields 0, 1 or 2.
        EXPECT_LT(r, 3);
        EXPECT_NE(r, prev);
        prev = r;
    }
    // The loop left a number from 0 to 2 behind, so 5, the one value in this range, is not a
    // repeat.
    EXPECT_EQ(manager->GetRandomNum(5, 6), 5) << "a single other number is always it";
}

TEST(RewardLanes, ARangeHoldingOnlyThePreviousNumberAnswersAtOnce) {
    engine::World world;
    GameObject* o = GameObject::Create("area");
    auto* manager = o->AddComponent<FinishRewardManager>();
    engine::Debug::Clear();
    // The range holds just 0, which is also the number a new manager remembers. Drawing until the
    // result differs would never end, so the call gives the repeat back and logs a message naming
    // itself.
    EXPECT_EQ(manager->GetRandomNum(0, 1), 0);
    EXPECT_TRUE(engine::Debug::Contains("GetRandomNum"));
}

TEST(RewardArea, TheTemplateShufflesItsGatesAndHoldsEverythingTheFinishNeeds) {
    PlayFixture p({.withFather = false});
    game::prefabs::RegisterPrefabTemplates();
    p.world().BeginBuild();
    GameObject* area = engine::Instantiate(engine::Templates::Get(game::prefabs::kFinishArea),
                                           p.gm().allLevelGraphicParent->transform());
    p.world().EndBuild();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->name, "Level_End_Mini_Game_Parent");
    // The shuffle happens once the area runs, so a frame has to pass before the lanes are read.
    p.Frames(1);
    engine::Transform* t = area->transform();
    ASSERT_NE(t->Find("levelEnd"), nullptr);
    EXPECT_EQ(t->Find("levelEnd")->gameObject()->tag, "levelend");
    EXPECT_EQ(t->Find("showConfetti")->gameObject()->tag, "showconfetti");
    EXPECT_EQ(t->Find("Finish")->gameObject()->tag, "Finish");
    for (int i = 0; i < 4; ++i) EXPECT_NE(t->Find("kidPlace" + std::to_string(i)), nullptr) << i;
    ASSERT_NE(t->Find("Cage"), nullptr);
    EXPECT_EQ(t->Find("Cage")->Find("kids")->childCount(), 3);

    auto* manager = t->Find("rewardGates")->gameObject()->GetComponent<FinishRewardManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->rewardXObjs.size(), 5u);
    // No lane has the index -1, so the first gate has no predecessor to clash with.
    int prev = -1;
    for (const auto& gate : manager->rewardXObjs) {
        const int lane = LaneOf(gate->transform()->position().x);
        EXPECT_NE(lane, -1) << gate->name;
        EXPECT_NE(lane, prev) << gate->name;
        prev = lane;
    }
    // The shuffle moves the gates sideways but leaves their order in the list alone, from the
    // smallest reward to the largest.
    EXPECT_EQ(manager->rewardXObjs.front()->name, "2x");
    EXPECT_EQ(manager->rewardXObjs.back()->name, "20x");
}
