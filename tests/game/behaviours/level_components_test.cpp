// The behaviours levels put on their objects, as level files write them, and the templates
// level files name.
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/progress/Ball_Controller.h"
#include "game/behaviours/Destroy.h"
#include "game/behaviours/ObjectDestroyer.h"
#include "game/camera/CameraMove.h"
#include "game/characters/Cagedoor.h"
#include "game/characters/KidAnimController.h"
#include "game/characters/ObstacleAnimController.h"
#include "game/levels/ComponentRegistry.h"
#include "game/levels/LevelLoader.h"
#include "game/content/prefabs/Prefabs.h"
#include "game/progress/CoinHandler.h"
#include "game/progress/CoinMoveToDestination.h"
#include "game/progress/FinishRewardManager.h"
#include "game/progress/Perfect.h"
#include "game/progress/PerfectCoin.h"

#include <gtest/gtest.h>

#include <string>

using engine::GameObject;
using game::content::LevelLoadResult;

namespace {

// Each test writes its level as JSON text, has Load turn it into a LevelLoadResult, and then
// either reads the reported problems or has Place build the level in the fixture's world.
// GoogleTest makes a new fixture for each test, so neither the world nor root_ carries over. The
// template test skips Load and goes straight to the registry.
class LevelComponents : public ::testing::Test {
protected:
    // Registration has to come before Load or Templates::Get, because both find templates by name:
    // "gate.green" and "finishArea" are plain strings in the level text.
    void SetUp() override {
        engine::Debug::SetEcho(false);
        game::prefabs::RegisterPrefabs();
    }

    // A level with the reward area its rules ask for, and `objects` before it.
    static LevelLoadResult Load(const std::string& objects) {
        // `objects` is pasted in front of a comma, so it must be one or more JSON objects
        // separated by commas, with no trailing comma. An empty string would leave "[ ," and the
        // text would no longer parse.
        const std::string text = R"({ "format": 1, "name": "T", "children": [ )" + objects +
                                 R"(, { "name": "Level_End_Mini_Game_Parent", "template": "finishArea" } ] })";
        return game::content::LoadLevelText(text, "test.json", "level.test");
    }

    // Joins the problems one per line. The result serves both as the message of a failed check and
    // as the text the bad-value test searches for a field name.
    static std::string Problems(const LevelLoadResult& r) {
        std::string out;
        for (const auto& p : r.problems) out += p.ToString() + "\n";
        return out;
    }

    // Builds the loaded level and returns its object `path`.
    GameObject* Place(const LevelLoadResult& r, const std::string& path) {
        // Every call builds another copy of the whole level and points root_ at it. Call it once
        // in a test and reach the other objects through Find(root_, ...), otherwise the lookups
        // land in different copies.
        root_ = engine::Instantiate(r.levelTemplate);
        return game::content::BuildContext::Find(root_, path);
    }

    engine::World world_;
    // Null until Place has run, so lookups from the root must come after it.
    GameObject* root_ = nullptr;
};

}  // namespace

TEST_F(LevelComponents, EveryBehaviourReadsItsFields) {
    // Object references are paths from the top of the level, not from the object that holds the
    // component: Cage names its own child as "Cage/Door", and Lanes lists "Lanes/3x".
    LevelLoadResult r = Load(R"(
      { "name": "Gate", "template": "gate.green" },
      { "name": "Spinner", "components": [ { "type": "ObstacleAnimController", "obstacleColorCode": "blue" } ] },
      { "name": "Cage", "children": [ { "name": "Door" }, { "name": "Kids" } ],
        "components": [ { "type": "Cagedoor", "childDoorObj": "Cage/Door", "allKidsParentObj": "Cage/Kids" } ] },
      { "name": "Lanes", "children": [ { "name": "3x" }, { "name": "9x" } ],
        "components": [ { "type": "FinishRewardManager", "rewardXObjs": ["Lanes/3x", "Lanes/9x"] } ] },
      { "name": "Puff", "components": [ { "type": "Destroy", "destroyTime": 2.5 } ] },
      { "name": "Spark", "components": [ { "type": "ObjectDestroyer", "delayTime": 0.25 } ] },
      { "name": "Flyer", "components": [ { "type": "CoinMoveToDestination", "_3d": true, "destroyDelay": 2 } ] },
      { "name": "Group", "components": [ { "type": "PerfectCoin" }, { "type": "CoinHandler" } ] },
      { "name": "Twin", "components": [ { "type": "Perfect" }, { "type": "Ball_Controller" }, { "type": "CameraMove" } ] }
    )");
    // Stops here on a failed load, with the problems printed, since the checks below need a level
    // that could be built.
    ASSERT_TRUE(r.ok()) << Problems(r);

    // This one call builds all the objects above; the later lookups search the same tree.
    GameObject* spinner = Place(r, "Spinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->GetComponent<ObstacleAnimController>()->obstacleColorCode, ColorCode::blue);
    // Gate has no components in the text, so its green comes from the template, while Spinner's
    // blue comes from a field. The two checks cover both ways a colour is set.
    EXPECT_EQ(game::content::BuildContext::Find(root_, "Gate")->GetComponent<ObstacleAnimController>()->obstacleColorCode,
              ColorCode::green);
    // The path strings have become object references by now. Comparing names shows that each field
    // got its own target and that the two were not swapped.
    auto* door = game::content::BuildContext::Find(root_, "Cage")->GetComponent<Cagedoor>();
    EXPECT_EQ(door->childDoorObj->name, "Door");
    EXPECT_EQ(door->allKidsParentObj->name, "Kids");
    auto* lanes = game::content::BuildContext::Find(root_, "Lanes")->GetComponent<FinishRewardManager>();
    // The size is asserted first because the next line indexes the list. Entry 1 being "9x" shows
    // that the order in the file is kept.
    ASSERT_EQ(lanes->rewardXObjs.size(), 2u);
    EXPECT_EQ(lanes->rewardXObjs[1]->name, "9x");
    EXPECT_FLOAT_EQ(game::content::BuildContext::Find(root_, "Puff")->GetComponent<Destroy>()->destroyTime, 2.5f);
    EXPECT_FLOAT_EQ(game::content::BuildContext::Find(root_, "Spark")->GetComponent<ObjectDestroyer>()->delayTime, 0.25f);
    auto* flyer = game::content::BuildContext::Find(root_, "Flyer")->GetComponent<CoinMoveToDestination>();
    EXPECT_TRUE(flyer->_3d);
    EXPECT_FLOAT_EQ(flyer->destroyDelay, 2.0f);
    // The components on Group and Twin are written with a type and no fields, so their presence is
    // all there is to check. Both objects also show that one object can take several behaviours.
    GameObject* group = game::content::BuildContext::Find(root_, "Group");
    EXPECT_NE(group->GetComponent<PerfectCoin>(), nullptr);
    EXPECT_NE(group->GetComponent<CoinHandler>(), nullptr);
    GameObject* twin = game::content::BuildContext::Find(root_, "Twin");
    EXPECT_NE(twin->GetComponent<Perfect>(), nullptr);
    EXPECT_NE(twin->GetComponent<Ball_Controller>(), nullptr);
    EXPECT_NE(twin->GetComponent<CameraMove>(), nullptr);
}

TEST_F(LevelComponents, BadValuesAreReportedAtTheirField) {
    // `object` is the faulty level object, and `expect` is a piece of text that at least one
    // reported problem must contain.
    struct Case {
        const char* object;
        const char* expect;
    };
    // Four kinds of mistake: a colour name that is not accepted, a number out of range (-1
    // seconds), a key the behaviour does not have ("delay" where the field is delayTime), and a
    // path that leads to no object. The last is looked up by the path itself, not by the field.
    const Case cases[] = {
        {R"({ "name": "O", "components": [ { "type": "ObstacleAnimController", "obstacleColorCode": "purple" } ] })",
         "obstacleColorCode"},
        {R"({ "name": "O", "components": [ { "type": "Destroy", "destroyTime": -1 } ] })", "destroyTime"},
        {R"({ "name": "O", "components": [ { "type": "ObjectDestroyer", "delay": 1 } ] })", "delay"},
        {R"({ "name": "O", "components": [ { "type": "Cagedoor", "childDoorObj": "Nowhere" } ] })", "Nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        LevelLoadResult r = Load(c.object);
        EXPECT_FALSE(r.ok());
        // Searches all problems together, so further problems beside the expected one do not fail
        // the case.
        EXPECT_NE(Problems(r).find(c.expect), std::string::npos) << Problems(r);
    }
}

// The list is kept by hand: a new template is covered only once its name is added here or falls
// within one of the loops below.
TEST_F(LevelComponents, EveryTemplateALevelNamesIsRegisteredAndBuilds) {
    std::vector<std::string> names = {game::prefabs::kFather,  game::prefabs::kStack,      game::prefabs::kStackBall,
                                      game::prefabs::kBall,    game::prefabs::kCoin,       game::prefabs::kCoinRow,
                                      game::prefabs::kCoinArc, game::prefabs::kCoinGroup,  game::prefabs::kCoinFly2d,
                                      game::prefabs::kObstacleBar, game::prefabs::kObstacleSpikes, game::prefabs::kCage,
                                      game::prefabs::kFinishArea,  game::prefabs::kMarker, game::prefabs::kFollowCamera,
                                      game::prefabs::kOrbitCamera};
    for (const char* g : game::prefabs::kGate) names.emplace_back(g);
    for (const char* k : game::prefabs::kKid) names.emplace_back(k);
    // Both ends are included, which gives 24 names from multiplierGate.2 to multiplierGate.25.
    for (int n = 2; n <= 25; ++n) names.push_back("multiplierGate." + std::to_string(n));
    for (int k = 1; k <= 4; ++k) {
        names.push_back("cage." + std::to_string(k));
        names.push_back("finishArea." + std::to_string(k));
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        engine::TemplateRef t = engine::Templates::Get(name);
        // An assertion, not an expectation, because Instantiate needs the template. The first
        // missing name therefore ends the test, and the trace says which one it was.
        ASSERT_NE(t, nullptr);
        GameObject* o = engine::Instantiate(t);
        ASSERT_NE(o, nullptr);
        engine::Destroy(o);
    }
    // Advances the world only after every template has been built and passed to Destroy, so the
    // step also covers what those objects leave behind.
    world_.Advance(1, 60.0);
    // Calls Build directly, without Instantiate, to see the name the template itself gives: the 7
    // in "multiplierGate.7" becomes "7x".
    EXPECT_EQ(engine::Templates::Get("multiplierGate.7")->Build(nullptr)->name, "7x");
}
