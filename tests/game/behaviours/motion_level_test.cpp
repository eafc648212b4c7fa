// The decorations, texts, path movers and crowd characters as level files write them.
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/behaviours/motion/BGLooper.h"
#include "game/behaviours/motion/MoveTween.h"
#include "game/behaviours/motion/ObjRotateContinue.h"
#include "game/behaviours/motion/RotateContinueTween.h"
#include "game/behaviours/motion/Snake_Head_Rotate.h"
#include "game/behaviours/texts/FloatingText3D.h"
#include "game/behaviours/texts/TextFPSCounter.h"
#include "game/characters/DancingEnemyAnimatorHandler.h"
#include "game/characters/SmartAiEnemyAnimatorHandler.h"
#include "game/content/decor/DecorContent.h"
#include "game/levels/ComponentRegistry.h"
#include "game/levels/LevelLoader.h"
#include "game/content/prefabs/Prefabs.h"
#include "game/player/pathCustomTween.h"

#include <gtest/gtest.h>

#include <string>

using engine::GameObject;
using game::content::BuildContext;
using game::content::LevelLoadResult;

namespace {

// Levels are written as JSON text and loaded through Load. A good one is instantiated by the test
// itself, which stores the root for At to search; a bad one is judged by its problem list alone
// and is not built.
class DecorLevel : public ::testing::Test {
protected:
    // Two sets of templates are registered here, and both must be in place before Load, which
    // resolves names such as "finishArea", "crowd" and "crowd.dancing" from the text.
    void SetUp() override {
        engine::Debug::SetEcho(false);
        game::prefabs::RegisterPrefabs();
        game::decor::RegisterDecorContent();
    }
    static LevelLoadResult Load(const std::string& objects) {
        // The closing piece starts with a comma, so `objects` must hold at least one object and
        // must not end in a comma itself.
        const std::string text = R"({ "format": 1, "name": "T", "children": [ )" + objects +
                                 R"(, { "name": "Level_End_Mini_Game_Parent", "template": "finishArea" } ] })";
        return game::content::LoadLevelText(text, "test.json", "level.test");
    }
    static std::string Problems(const LevelLoadResult& r) {
        std::string out;
        for (const auto& p : r.problems) out += p.ToString() + "\n";
        return out;
    }
    // Looks below root_, so it is of use only after a test has stored an instantiated level there.
    GameObject* At(const std::string& path) { return BuildContext::Find(root_, path); }

    engine::World world_;
    // Set by the test after a successful load; the bad-value test leaves it null.
    GameObject* root_ = nullptr;
};

TEST_F(DecorLevel, FieldsReachTheirBehaviours) {
    // Where a boolean or number is given, the checks below look for exactly that value on the
    // built component. Pacer and Dancer differ from the rest: their behaviours come with a
    // template, and only Pacer's is given a field.
    LevelLoadResult r = Load(R"(
      { "name": "Marker" },
      { "name": "Slider", "components": [ { "type": "MoveTween", "x": true, "destination": "Marker" } ] },
      { "name": "Gear", "components": [ { "type": "ObjRotateContinue", "x": true, "z": false, "rotatingSpeed": 120 } ] },
      { "name": "Head", "components": [ { "type": "Snake_Head_Rotate", "x": false, "y": true } ] },
      { "name": "Strip", "components": [ { "type": "BGLooper", "numBGPanels": 4 } ] },
      { "name": "Pop", "components": [ { "type": "FloatingText3D", "destroyDelay": 2 } ] },
      { "name": "Fps", "components": [ { "type": "TextFPSCounter", "show": true } ] },
      { "name": "Saw", "components": [ { "type": "pathCustomTween", "usePathTween": true, "currentPathType": "zigzag",
                                         "startPoint": 2, "rotationDirection": "x", "moveTime": 2 } ] },
      { "name": "Pacer", "template": "crowd", "components": [ { "type": "SmartAiEnemyAnimatorHandler", "initialRotationDirection": 90 } ] },
      { "name": "Dancer", "template": "crowd.dancing" }
    )");
    ASSERT_TRUE(r.ok()) << Problems(r);
    // Built once, so that every At call below searches the same copy of the level.
    root_ = engine::Instantiate(r.levelTemplate);

    auto* slider = At("Slider")->GetComponent<MoveTween>();
    EXPECT_TRUE(slider->x);
    // Compares the pointers and not the names: the reference must lead to the Marker in this built
    // level, not merely to some object called Marker.
    EXPECT_EQ(slider->destination.get(), At("Marker"));
    // One axis is switched on and another off, so both values of a boolean are seen to come
    // through; Head does the same with x and y.
    auto* gear = At("Gear")->GetComponent<ObjRotateContinue>();
    EXPECT_TRUE(gear->x);
    EXPECT_FALSE(gear->z);
    EXPECT_FLOAT_EQ(gear->rotatingSpeed, 120.0f);
    auto* head = At("Head")->GetComponent<Snake_Head_Rotate>();
    EXPECT_FALSE(head->x);
    EXPECT_TRUE(head->y);
    EXPECT_EQ(At("Strip")->GetComponent<BGLooper>()->numBGPanels, 4);
    EXPECT_FLOAT_EQ(At("Pop")->GetComponent<FloatingText3D>()->destroyDelay, 2.0f);
    EXPECT_TRUE(At("Fps")->GetComponent<TextFPSCounter>()->show);
    // Covers several kinds of field on one component: a boolean, a word turned into an enum value
    // ("zigzag"), a whole number, a string kept as text ("x") and a float.
    auto* saw = At("Saw")->GetComponent<pathCustomTween>();
    EXPECT_TRUE(saw->usePathTween);
    EXPECT_EQ(saw->currentPathType, pathCustomTween::CustomPathTypes::zigzag);
    EXPECT_EQ(saw->startPoint, 2);
    EXPECT_EQ(saw->rotationDirection, "x");
    EXPECT_FLOAT_EQ(saw->moveTime, 2.0f);
    EXPECT_NE(At("Saw")->GetComponent<RotateContinueTween>(), nullptr);  // every path mover carries one
    auto pacers = At("Pacer")->GetComponentsInChildren<SmartAiEnemyAnimatorHandler>(true);
    // Two handlers would mean that the entry in the text had added a second one beside the
    // template's. The assertion also guards the index on the next line.
    ASSERT_EQ(pacers.size(), 1u);  // the template's own handler, configured
    EXPECT_FLOAT_EQ(pacers[0]->initialRotationDirection, 90.0f);
    // The text gives Dancer no components, so the handler can come only from the template. The
    // search takes in children because it need not sit on the root.
    EXPECT_NE(At("Dancer")->GetComponentInChildren<DancingEnemyAnimatorHandler>(true), nullptr);
}

TEST_F(DecorLevel, BadValuesAreReportedAtTheirField) {
    // `component` is a single component entry that the loop wraps in an object; `mentions` is the
    // field name that must turn up in the problems.
    const struct {
        const char* component;
        const char* mentions;
    } cases[] = {
        {R"({ "type": "pathCustomTween", "currentPathType": "spiral" })", "currentPathType"},
        {R"({ "type": "pathCustomTween", "usePathTween": true })", "currentPathType"},
        {R"({ "type": "pathCustomTween", "rotationDirection": "w" })", "rotationDirection"},
        {R"({ "type": "BGLooper", "numBGPanels": 0 })", "numBGPanels"},
        {R"({ "type": "ObjRotateContinue", "speed": 3 })", "speed"},
    };
    // The second case has no wrong value at all: usePathTween is on but currentPathType is left
    // out, and the missing field is what gets reported. In the last case "speed" is an unknown
    // key, as the field is called rotatingSpeed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        // The first piece is made a std::string because two C string literals cannot be joined
        // with +. The last piece closes the component list and the object.
        LevelLoadResult r = Load(std::string(R"({ "name": "Thing", "components": [ )") + c.component + " ] }");
        EXPECT_FALSE(r.ok());
        EXPECT_NE(Problems(r).find(c.mentions), std::string::npos) << Problems(r);
    }
}

}  // namespace
