// The level's look: template and colours chosen by cycling the level number, and the end
// area's switches.
#include "support/game/GameplayFixture.h"

#include "engine/core/Log.h"
#include "game/core/StaticChecks.h"
#include "engine/navigation/NavMeshSurface.h"
#include "game/gameplay/GameplayManager.h"
#include "game/navigation/RuntimeNavmeshBaker.h"

#include <gtest/gtest.h>

using testing_support::GameplaySceneOptions;
using testing_support::KeyIndexOf;
using testing_support::Scene;

// The cycle maps a 1-based number n onto an index from 0 to r - 1, as (n - 1) % r: 5 over 4 gives
// 4 % 4 = 0, and 250 over 30 gives 249 % 30 = 9. The template and colour choices tested below
// follow the same arithmetic.
TEST(LevelLook, TheCycleFunction) {
    Scene s(1);
    struct Case {
        int n, r, expected;
    };
    // The second row holds the edges: a zero or negative n or r yields index 0 instead of a
    // negative remainder or a division by zero, and the largest int still cycles.
    const Case cases[] = {{1, 4, 0},  {4, 4, 3},  {5, 4, 0},  {250, 30, 9}, {1, 1, 0},
                          {0, 4, 0},  {-3, 4, 0}, {3, 0, 0},  {3, -2, 0},   {2147483647, 7, 2147483646 % 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(s.gm().FindSerialwiseNumOfXByRoutineOfX(c.n, c.r), c.expected) << c.n << ", " << c.r;
    }
}

TEST(LevelLook, TheTemplateIsChosenByTheLevelNumber) {
    GameplaySceneOptions options;
    options.lowTemplates = 20;
    options.mediumTemplates = 30;
    struct Case {
        int level;
        const char* name;
    };
    // Levels 1 to 20 take the low template at level - 1. From 21 on the medium list is indexed by
    // (level - 1) % 30, counted from level 1 and not from 21, so level 21 gets medium20 and
    // medium0 first appears at level 31. Levels below 1 fall back to low0.
    const Case cases[] = {{1, "low0"},       {20, "low19"},     {21, "medium20"}, {30, "medium29"},
                          {31, "medium0"},   {250, "medium9"},  {0, "low0"},      {-5, "low0"}};
    for (const Case& c : cases) {
        Scene s(c.level, c.level, {}, options);
        GameplayManager& gm = s.gm();
        // Stops the test here when nothing was placed, because the next lines dereference the
        // object.
        ASSERT_TRUE(gm.currentlevelGraphicsObj) << "level " << c.level;
        EXPECT_EQ(gm.currentlevelGraphicsObj->name, c.name) << "level " << c.level;
        EXPECT_EQ(gm.currentlevelGraphicsObj->transform()->parent(), gm.allLevelGraphicParent->transform());
        EXPECT_EQ(gm.currentlevelGraphicsObj->transform()->position(),
                  gm.levelGraphicsStartSpawnPosRef->transform()->position());
    }
}

TEST(LevelLook, EveryLevelTakesItsColourKeys) {
    // Gradients of 5 outer, 5 inner, 4 progress and 3 side-wall keys.
    struct Case {
        int level;
        int outer, progress, wall;
    };
    // Each index is (level - 1) modulo the key count of its gradient. Level 12 gives 11 % 5 = 1,
    // 11 % 4 = 3 and 11 % 3 = 2.
    for (Case c : {Case{1, 0, 0, 0}, Case{7, 1, 2, 0}, Case{5, 4, 0, 1}, Case{12, 1, 3, 2}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Scene s(c.level);
        GameplayManager& gm = s.gm();
        using testing_support::kInner;
        using testing_support::kOuter;
        using testing_support::kProgress;
        using testing_support::kSideWall;
        EXPECT_EQ(GameplayManager::currentOuterColor, c.outer);
        EXPECT_EQ(KeyIndexOf(kOuter, gm.obj_Or_Obstacles_Mat_1->GetColor("_EmissionColor")), c.outer);
        // The inner colour has no index of its own: it uses the outer one, so a palette change
        // must keep both gradients equally long.
        EXPECT_EQ(KeyIndexOf(kInner, gm.obj_Or_Obstacles_Mat_2->GetColor("_EmissionColor")), c.outer);
        EXPECT_EQ(KeyIndexOf(kOuter, gm.obstaclesSmallDotMat->GetColor("_EmissionColor")), c.outer);
        EXPECT_EQ(gm.progressBarColorNumber, c.progress);
        EXPECT_EQ(KeyIndexOf(kProgress, gm.playerMat->GetColor("_Color")), c.progress);
        EXPECT_EQ(KeyIndexOf(kSideWall, gm.sideWallsMat->GetColor("_Color")), c.wall);
    }
}

TEST(LevelLook, TheEndAreaSwitchesTouchOnlyAnEndAreaLastChild) {
    for (bool endArea : {true, false}) {
        GameplaySceneOptions options;
        options.levelEndArea = endArea;
        Scene s(2, 2, {}, options);
        GameplayManager& gm = s.gm();
        engine::Transform* level = gm.currentlevelGraphicsObj->transform();
        // The end area is looked for only in the last child, so the order of a template's children
        // matters.
        engine::GameObject* last = level->GetChild(level->childCount() - 1)->gameObject();
        engine::GameObject* first = level->GetChild(0)->gameObject();
        gm.DisableLevelEndGraphicsFunc();
        // With an end area the last child is hidden; without one it is ordinary scenery and has to
        // stay visible.
        EXPECT_EQ(last->activeSelf(), !endArea);
        EXPECT_TRUE(first->activeSelf());
        gm.EnableLevelEndGraphicsFunc();
        EXPECT_TRUE(last->activeSelf());
    }
}

TEST(LevelLook, EmptyLevelListsAreReportedAndTheSceneStillSetsUp) {
    GameplaySceneOptions options;
    options.lowTemplates = 0;
    options.mediumTemplates = 0;
    // The log is emptied before the scene is built, because the message is written during the
    // scene's setup.
    engine::Debug::Clear();
    Scene s(3, 3, {}, options);
    EXPECT_FALSE(s.gm().currentlevelGraphicsObj);
    EXPECT_TRUE(engine::Debug::Contains("has no level template to place"));
    EXPECT_EQ(s.gm().currentLevelTxt->text, "Level 3");
    s.gm().EnableLevelEndGraphicsFunc();  // nothing to switch, nothing breaks
}

// With no low templates even level 1 draws from the medium list: (1 - 1) % 2 = 0, hence medium0.
TEST(LevelLook, OnlyMediumTemplatesServeEveryLevel) {
    GameplaySceneOptions options;
    options.lowTemplates = 0;
    options.mediumTemplates = 2;
    Scene s(1, 1, {}, options);
    EXPECT_EQ(s.gm().currentlevelGraphicsObj->name, "medium0");
}

TEST(LevelLook, TheNavigationMeshIsRebuiltForThePlacedLevel) {
    Scene s(2);
    RuntimeNavmeshBaker* baker = RuntimeNavmeshBaker::_instance();
    ASSERT_NE(baker, nullptr);
    const engine::NavMeshBakeResult& bake = baker->navmeshSurfaceForBake->lastBake();
    EXPECT_TRUE(bake.ok()) << bake.message;
    EXPECT_EQ(bake.sourceCount, 1);  // the placed level's ground, baked after it was placed
    EXPECT_TRUE(baker->navmeshSurfaceForBake->hasNavMesh());
}

TEST(LevelLook, ALevelWithoutGroundIsReportedAndStillSetsUp) {
    GameplaySceneOptions options;
    options.lowTemplates = 0;
    options.mediumTemplates = 0;
    engine::Debug::Clear();
    // With both lists empty no level is placed, so the bake finds no ground to work on.
    Scene s(2, 2, {}, options);
    EXPECT_TRUE(engine::Debug::Contains("Navigation mesh bake of the level failed"));
}
