// A reward run from end to end on the game's own templates: the father walks through the
// reward area, the kids come out of their cage to their places and dance, the orbit camera
// takes over and the level completes.
#include "engine/core/Camera.h"
#include "engine/core/Template.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/RotateAround.h"
#include "game/characters/HumanAnimController.h"
#include "game/characters/KidAnimController.h"
#include "game/content/prefabs/CagePrefab.h"
#include "game/content/prefabs/CameraPrefabs.h"
#include "game/content/prefabs/FinishAreaPrefab.h"
#include "game/content/prefabs/Prefabs.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/player/PlayerController.h"
#include "game/progress/LevelsVariables.h"
#include "support/game/PlayFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using testing_support::PlayFixture;

TEST(FinishRun, FromTheRewardAreaToTheCompletedLevel) {
    PlayFixture p;
    GameplayManager& gm = p.gm();
    const float areaZ = 6.0f;

    p.world().BeginBuild();
    GameObject* area = game::prefabs::BuildFinishArea(gm.allLevelGraphicParent->transform(), 3);
    area->transform()->SetPosition(Vec3(0.0f, 0.0f, areaZ));
    GameObject* record = GameObject::Create("LevelRecord", gm.allLevelGraphicParent->transform());
    auto* vars = record->AddComponent<LevelsVariables>();
    GameObject* cage = area->transform()->Find("Cage")->gameObject();
    for (GameObject* kid : game::prefabs::CageKids(cage)) vars->allKids.emplace_back(kid);
    for (int i = 0; i < 4; ++i) vars->allKidsPosRefs.emplace_back(area->transform()->Find("kidPlace" + std::to_string(i))->gameObject());
    GameObject* orbit = game::prefabs::BuildOrbitCamera(nullptr, p.FatherPosition());
    p.world().EndBuild();
    gm.mainCameraRef->AddComponent<CameraFollow>();
    p.Bake();

    // The kids appear after five seconds in their cage.
    p.Seconds(5.5);
    ASSERT_EQ(vars->allKids.size(), 3u);
    for (const auto& kid : vars->allKids) EXPECT_TRUE(kid->activeInHierarchy());

    p.TapAt(Vec3(0.0f, 0.0f, areaZ + game::prefabs::kFinishLineZ + 2.0f));
    bool speedLines = false;
    for (int i = 0; i < 60 * 8 && !StaticChecks::isLevelFinish; ++i) {
        p.Frames(1);
        speedLines = speedLines || gm.speedMovingLinesEfx->activeSelf();
    }
    ASSERT_TRUE(StaticChecks::isLevelFinish);
    EXPECT_TRUE(speedLines);
    EXPECT_FALSE(StaticChecks::canManualControl);
    EXPECT_TRUE(HumanAnimController::dance);
    EXPECT_EQ(area->transform()->Find("levelEnd"), nullptr) << "the reward area's start goes once passed";

    // The kids run out to their places and dance; the orbit camera has the view.
    p.Seconds(3.0);
    for (size_t i = 0; i < vars->allKids.size(); ++i) {
        auto* kid = vars->allKids[i]->GetComponent<KidAnimController>();
        const Vec3 at = kid->transform()->position();
        const Vec3 place = vars->allKidsPosRefs[i]->transform()->position();
        EXPECT_NEAR(at.x, place.x, 0.4f) << i;
        EXPECT_NEAR(at.z, place.z, 0.4f) << i;
        EXPECT_TRUE(kid->dance) << i;
    }
    EXPECT_EQ(engine::Camera::main()->gameObject(), orbit);
    EXPECT_FALSE(gm.mainCameraRef->activeSelf());

    // The reward sequence ends in the completed level.
    const int highest = StaticChecks::HighestUnlockedLevel;
    p.Seconds(6.0);
    EXPECT_TRUE(gm.levelPassFailMenuParent->activeSelf());
    EXPECT_EQ(StaticChecks::HighestUnlockedLevel, highest + 1);
}

// A tap far past the finish: the father stops on the line (the kids' places are there), and
// the reward's "Nx Reward" is placed through the camera that draws the frame by then, the
// orbit camera, over the father.
TEST(FinishRun, ATapFarAheadStopsAtTheFinishAndTheRewardTextShowsOverTheFather) {
    PlayFixture p;
    GameplayManager& gm = p.gm();
    const float areaZ = 6.0f;

    p.world().BeginBuild();
    GameObject* area = game::prefabs::BuildFinishArea(gm.allLevelGraphicParent->transform(), 3);
    area->transform()->SetPosition(Vec3(0.0f, 0.0f, areaZ));
    GameObject* orbit = game::prefabs::BuildOrbitCamera(nullptr, p.FatherPosition());
    p.world().EndBuild();
    gm.mainCameraRef->AddComponent<CameraFollow>();
    p.Bake();

    const float finishZ = areaZ + game::prefabs::kFinishLineZ;
    p.TapAt(Vec3(0.0f, 0.0f, finishZ + 14.0f));
    for (int i = 0; i < 60 * 10 && !StaticChecks::isLevelFinish; ++i) p.Frames(1);
    ASSERT_TRUE(StaticChecks::isLevelFinish);

    // The reward text comes two seconds after the finish; he has stood still since.
    GameObject* reward = nullptr;
    for (int i = 0; i < 60 * 3 && !reward; ++i) {
        p.Frames(1);
        reward = GameObject::Find("xRewardFlyText");
    }
    ASSERT_NE(reward, nullptr);
    const Vec3 father = p.FatherPosition();
    EXPECT_LT(father.z, finishZ + 1.5f) << "he slid on past the finish";
    EXPECT_FALSE(p.player().agent()->hasPath());

    engine::Camera* drawing = engine::Camera::main();
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(drawing->gameObject(), orbit);
    const Vec3 expected = drawing->WorldToScreenPoint(father);
    const Vec3 placed = reward->transform()->position();
    EXPECT_NEAR(placed.x, expected.x, 30.0f);
    EXPECT_NEAR(placed.y, expected.y, 60.0f);
}
