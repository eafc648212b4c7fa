// Level files: what a good file builds, and where and how each kind of bad file is reported.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/Content.h"
#include "game/levels/ComponentRegistry.h"
#include "game/levels/LevelChecker.h"
#include "game/levels/LevelFolderCheck.h"
#include "game/levels/LevelLibrary.h"
#include "game/levels/LevelLoader.h"
#include "game/progress/LevelProgressLink.h"
#include "game/levels/LevelRules.h"
#include "game/levels/StarterLevel.h"
#include "game/look/SharedLook.h"
#include "game/progress/LevelProgress.h"
#include "game/progress/LevelsVariables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace game::content;
using engine::GameObject;
using engine::Vec3;

namespace {

// Gives the tests registered content, a world to place levels in and a short way to load a text.
// LevelFolder below builds on it and adds a directory of files.
class LevelLoader : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        RegisterGameContent();
    }
    engine::World world_;

    // Problems found in the text name test.json as their file, and the template made from it is
    // called level.test.
    static LevelLoadResult Load(const std::string& text) { return LoadLevelText(text, "test.json", "level.test"); }

    // The single problem of `text` (fails the test when there are none or several).
    static LevelProblem OnlyProblem(const std::string& text) {
        LevelLoadResult r = Load(text);
        EXPECT_FALSE(r.ok());
        // ADD_FAILURE is used because an ASSERT cannot stand in a function that returns a value.
        // The test goes on, and all problems found are printed to show what came instead.
        if (r.problems.size() != 1) {
            ADD_FAILURE() << "expected one problem, got " << r.problems.size();
            for (const LevelProblem& p : r.problems) ADD_FAILURE() << "problem: " << p.ToString();
        }
        // An empty list gives a default problem, so front() is not called on an empty vector after
        // the failure has been noted.
        return r.problems.empty() ? LevelProblem{} : r.problems.front();
    }
};

// A minimal level that obeys the game's rules.
const char* kGoodLevel = R"({
  "format": 1,
  "name": "Good",
  "children": [
    { "name": "Ground", "template": "ground", "position": [0, -0.5, 20], "scale": [10, 1, 40] },
    { "name": "Coin{i}", "template": "coin", "position": [0, 1, 4], "repeat": { "count": 3, "step": [0, 0, 2] } },
    { "name": "Crate", "tag": "obstacle", "layer": 3, "position": [2, 0.5, 9], "rotation": [0, 90, 0], "scale": 2,
      "components": [
        { "type": "MeshRenderer", "mesh": "box", "material": "obstacle2" },
        { "type": "BoxCollider", "size": [1, 1, 1], "isTrigger": false },
        { "type": "Rigidbody", "isKinematic": true, "constraints": ["freezeRotation"] },
        { "type": "NavMeshSource", "kind": "obstacle" }
      ] },
    { "name": "Hidden", "active": false, "components": [{ "type": "MeshRenderer", "mesh": "sphere", "material": "#FF8800" }] },
    { "name": "Link", "components": [{ "type": "OffMeshLink", "start": "Ground", "end": [0, 0, 3], "biDirectional": false }] },
    { "name": "Record", "components": [{ "type": "LevelsVariables", "allKids": ["Level_End_Mini_Game_Parent/End/Kid"],
      "allKidsPosRefs": ["Level_End_Mini_Game_Parent/End/Spot", "Level_End_Mini_Game_Parent/End/Spot"] }] },
    { "name": "Level_End_Mini_Game_Parent", "children": [
      { "name": "End", "children": [ { "name": "Kid" }, { "name": "Spot" } ] },
      { "name": "levelend", "tag": "levelend", "components": [{ "type": "BoxCollider", "isTrigger": true }] },
      { "name": "5x", "template": "multiplierGate" },
      { "name": "Finish", "template": "finishLine", "position": [0, 0, 30] }
    ] }
  ]
})";

TEST_F(LevelLoader, AGoodFileBuildsTheLevelItDescribes) {
    LevelLoadResult r = Load(kGoodLevel);
    // Printed before the assertion on ok(), which would end the test without saying what was wrong
    // with the file.
    for (const LevelProblem& p : r.problems) ADD_FAILURE() << p.ToString();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.levelTemplate->name(), "level.test");

    GameObject* root = engine::Instantiate(r.levelTemplate, Vec3(5.0f, 0.0f, 0.0f), engine::QuatIdentity(), nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "Good");
    // The offset given at placement is where the root ends up, while the children keep the local
    // positions of the file; the coins below are checked against those.
    EXPECT_FLOAT_EQ(root->transform()->position().x, 5.0f);

    GameObject* crate = BuildContext::Find(root, "Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->tag, "obstacle");
    EXPECT_EQ(crate->layer, 3);
    // The file gives a single number for the scale, which applies to the three axes alike.
    EXPECT_EQ(crate->transform()->localScale(), Vec3(2.0f));
    // The angle is stored as a rotation and worked back into degrees, hence a tolerance instead of
    // an exact match.
    EXPECT_NEAR(crate->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    auto* renderer = crate->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial(), Look().obstacles2) << "a named material is the shared one, not a copy";
    ASSERT_NE(crate->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(crate->GetComponent<engine::Rigidbody>()->isKinematic());
    ASSERT_NE(crate->GetComponent<engine::NavMeshSource>(), nullptr);
    EXPECT_EQ(crate->GetComponent<engine::NavMeshSource>()->kind, engine::NavMeshSourceKind::Obstacle);

    // Repeats: three copies, numbered, each a step further.
    for (int i = 1; i <= 3; ++i) {
        GameObject* coin = BuildContext::Find(root, "Coin" + std::to_string(i));
        ASSERT_NE(coin, nullptr) << i;
        // The file sets no tag on the coins; it comes from the template they are made from.
        EXPECT_EQ(coin->tag, "coin");
        // The first copy stands at the position written and each later one a step further: z is 4,
        // 6 and 8 for Coin1, Coin2 and Coin3.
        EXPECT_FLOAT_EQ(coin->transform()->localPosition().z, 4.0f + 2.0f * float(i - 1));
    }
    EXPECT_FALSE(BuildContext::Find(root, "Hidden")->activeSelf());

    // References resolve to the placed objects, forward ones included.
    auto* record = BuildContext::Find(root, "Record")->GetComponent<LevelsVariables>();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->allKids.size(), 1u);
    // The record stands before the end area in the file, so this path points at an object that is
    // built later. References therefore have to be resolved after the objects exist.
    EXPECT_EQ(record->allKids[0].get(), BuildContext::Find(root, "Level_End_Mini_Game_Parent/End/Kid"));
    // The same spot is listed twice and counts twice: entries are kept as written, without merging
    // duplicates.
    EXPECT_EQ(record->allKidsPosRefs.size(), 2u);
    auto* link = BuildContext::Find(root, "Link")->GetComponent<engine::OffMeshLink>();
    ASSERT_NE(link, nullptr);
    // The two ends of the link are written in different ways: the start is a path to an object,
    // the end a plain point.
    EXPECT_EQ(link->startTransform.get(), BuildContext::Find(root, "Ground")->transform());
    EXPECT_EQ(link->endPoint, Vec3(0.0f, 0.0f, 3.0f));
    EXPECT_FALSE(link->biDirectional);

    // Each placement is a fresh copy.
    GameObject* second = engine::Instantiate(r.levelTemplate, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, root);
    // Two placements share the template but no objects, so changing or destroying one level leaves
    // the other as it was.
    EXPECT_NE(BuildContext::Find(second, "Crate"), crate);

    // The rules are checked on the parsed description and not on the two placed copies, so the
    // placements above have no part in the outcome.
    EXPECT_TRUE(CheckLevelRules(*r.spec).empty());
}

struct SyntaxCase {
    const char* what;
    const char* text;
    int line;
    int column;
    // Part of the expected message. An empty string is found in every text, so the empty file is
    // checked for its position and nothing more.
    const char* says;
};

// The position is where reading could not go on, which can lie after the mistake. A missing comma
// shows at the next key, and the unterminated string at column 15, the line break that cut it off.
// A duplicate key is reported at its second use.
TEST_F(LevelLoader, BrokenJsonIsReportedAtItsLineAndColumn) {
    const SyntaxCase cases[] = {
        {"missing comma", "{\n  \"name\": \"a\"\n  \"tag\": \"coin\"\n}", 3, 3, "expected '}'"},
        {"trailing comma", "{\n  \"children\": [\n    {},\n  ]\n}", 4, 3, "unexpected ']'"},
        {"unterminated string", "{\n  \"name\": \"abc\n}", 2, 15, "invalid string"},
        {"garbage after the object", "{}\nx", 2, 1, "expected end of input"},
        {"duplicate key", "{\n  \"name\": \"a\",\n    \"name\": \"b\"\n}", 3, 5, "given twice"},
        {"empty file", "", 1, 1, ""},
    };
    for (const SyntaxCase& c : cases) {
        SCOPED_TRACE(c.what);
        LevelLoadResult r = Load(c.text);
        EXPECT_FALSE(r.ok());
        ASSERT_EQ(r.problems.size(), 1u);
        EXPECT_EQ(r.problems[0].pos.line, c.line);
        EXPECT_EQ(r.problems[0].pos.column, c.column);
        EXPECT_NE(r.problems[0].message.find(c.says), std::string::npos) << r.problems[0].message;
        // The printed form has to begin with file, line and column, such as test.json:3:3: for the
        // missing comma. rfind from 0 matches at the start alone.
        EXPECT_EQ(r.problems[0].ToString().rfind("test.json:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": ", 0), 0u)
            << r.problems[0].ToString();
    }
}

TEST_F(LevelLoader, AnUnknownComponentTypeNamesTheKnownOnes) {
    LevelProblem p = OnlyProblem("{\n  \"children\": [\n    { \"components\": [ { \"type\": \"BoxColider\" } ] }\n  ]\n}");
    EXPECT_EQ(p.pos.line, 3);
    // Four spaces and the text up to the value take 32 columns. An unknown type is reported at its
    // value, while the bad fields in the next test are reported at their key.
    EXPECT_EQ(p.pos.column, 33) << "at the type's value";
    EXPECT_NE(p.message.find("unknown component type \"BoxColider\""), std::string::npos) << p.message;
    EXPECT_NE(p.message.find("BoxCollider"), std::string::npos) << "the known types are listed: " << p.message;
}

struct BadCase {
    const char* what;
    const char* object;  // one child of the root, on line 3
    // Counted in the finished line, four spaces of indent included, so the first key of an object
    // is at column 7.
    int column;
    const char* says;
};

TEST_F(LevelLoader, EachBadFieldIsReportedWhereItIs) {
    const BadCase cases[] = {
        {"unknown object field", R"({ "nme": "x" })", 7, "unknown field \"nme\" on an object"},
        {"unknown component field", R"({ "components": [{ "type": "BoxCollider", "sise": [1, 1, 1] }] })", 47,
         "unknown field \"sise\" for component BoxCollider"},
        {"wrong type", R"({ "components": [{ "type": "BoxCollider", "isTrigger": "yes" }] })", 47,
         "field \"isTrigger\" of BoxCollider must be true or false, not a string"},
        {"short vector", R"({ "position": [1, 2] })", 7, "\"position\" must be an array of 3 numbers"},
        {"missing required field", R"({ "components": [{ "type": "LevelProgress" }] })", 22, "LevelProgress needs the field \"currentProgress\""},
        {"out of range", R"({ "components": [{ "type": "LevelProgress", "currentProgress": 140 }] })", 49, "0 to 100"},
        {"unknown tag", R"({ "tag": "Finsh" })", 7, "unknown tag \"Finsh\""},
        {"unknown template", R"({ "template": "coinz" })", 7, "unknown template \"coinz\""},
        {"unknown mesh", R"({ "components": [{ "type": "MeshRenderer", "mesh": "cube" }] })", 48, "unknown mesh \"cube\""},
        {"unknown material", R"({ "components": [{ "type": "MeshRenderer", "mesh": "box", "material": "stone" }] })", 63,
         "unknown material \"stone\""},
        {"bad colour", R"({ "components": [{ "type": "MeshRenderer", "mesh": "box", "material": "#12345" }] })", 63, "a colour"},
        {"bad choice", R"({ "components": [{ "type": "NavMeshSource", "kind": "floor" }] })", 49,
         "use one of \"walkable\", \"obstacle\""},
        {"bad repeat", R"({ "repeat": { "count": 0 } })", 19, "\"count\" must be a whole number from 1 to 1000"},
        {"slash in a name", R"({ "name": "a/b" })", 7, "must not contain '/'"},
        {"component not an object", R"({ "components": [ 3 ] })", 23, "a component must be an object"},
    };
    // A missing field has no place of its own, so the row for it expects the brace of the
    // component that lacks it, column 22. The other component fields are expected at their keys,
    // past the type.
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = std::string("{\n  \"children\": [\n    ") + c.object + "\n  ]\n}";
        LevelLoadResult r = Load(text);
        EXPECT_FALSE(r.ok());
        ASSERT_EQ(r.problems.size(), 1u) << (r.problems.empty() ? "" : r.problems[1].ToString());
        EXPECT_EQ(r.problems[0].pos.line, 3);
        EXPECT_EQ(r.problems[0].pos.column, c.column) << r.problems[0].ToString();
        EXPECT_NE(r.problems[0].message.find(c.says), std::string::npos) << r.problems[0].message;
    }
}

// Each field's range is declared where its parser reads it: a value past it is a problem at
// the value, and the edge of the range itself loads.
TEST_F(LevelLoader, ANumberOutOfItsFieldsRangeIsReportedWhereItIs) {
    struct RangeCase {
        const char* component;  // one component of a child of the root, on line 3
        const char* field;
        // A non-empty text must appear in the one problem reported. The wording differs with the
        // kind of range: above 0 leaves zero out, 0 or more lets it in.
        const char* says;       // empty: loads
    };
    const RangeCase cases[] = {
        {R"({ "type": "SphereCollider", "radius": 0 })", "radius", "field \"radius\" of SphereCollider is 0; it must be above 0"},
        {R"({ "type": "SphereCollider", "radius": 0.01 })", "radius", ""},
        {R"({ "type": "BoxCollider", "size": [1, -2, 1] })", "size", "field \"size\" of BoxCollider has -2; it must be 0 or more"},
        {R"({ "type": "BoxCollider", "size": [0, 0, 0] })", "size", ""},
        {R"({ "type": "Rigidbody", "drag": -0.5 })", "drag", "field \"drag\" of Rigidbody is -0.5; it must be 0 or more"},
        {R"({ "type": "SweepMotion", "period": 0 })", "period", "field \"period\" of SweepMotion is 0; it must be above 0"},
        {R"({ "type": "SweepMotion", "distance": -1 })", "distance", "it must be 0 or more"},
        {R"({ "type": "BGLooper", "numBGPanels": 0 })", "numBGPanels", "field \"numBGPanels\" of BGLooper is 0; it must be 1 or more"},
        {R"({ "type": "Boss", "lerpTime": 5.5 })", "lerpTime", "field \"lerpTime\" of Boss is 5.5; it must be from 0 to 5"},
        {R"({ "type": "Boss", "lerpTime": 5 })", "lerpTime", ""},
        {R"({ "type": "LevelProgress", "currentProgress": 100 })", "currentProgress", ""},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.component);
        // Kept as a string of its own so that the expected column can be searched for in it and
        // need not be written into each row.
        const std::string line = std::string("    { \"components\": [") + c.component + "] }";
        LevelLoadResult r = Load("{\n  \"children\": [\n" + line + "\n  ]\n}");
        // An empty says marks a value that has to load, such as lerpTime 5, the upper edge of its
        // range. Such rows end here, because there is no problem to look at.
        if (!*c.says) {
            EXPECT_TRUE(r.problems.empty()) << r.problems.front().ToString();
            continue;
        }
        ASSERT_EQ(r.problems.size(), 1u);
        EXPECT_EQ(r.problems[0].pos.line, 3);
        // The field is searched for with its quotes, so it is the key that is found. For radius it
        // starts at offset 49 of the line, and columns count from 1, so 50 is expected.
        EXPECT_EQ(size_t(r.problems[0].pos.column), line.find(std::string("\"") + c.field + "\"") + 1)
            << "at the field: " << r.problems[0].ToString();
        EXPECT_NE(r.problems[0].message.find(c.says), std::string::npos) << r.problems[0].message;
    }
}

TEST_F(LevelLoader, ABadReferenceSaysWhatIsThere) {
    // The first part of the path exists and the last does not, so the message can list the
    // children found under Finish.
    LevelProblem p = OnlyProblem(R"({
  "children": [
    { "name": "Finish", "children": [ { "name": "SpotA" } ] },
    { "components": [ { "type": "LevelsVariables", "allKids": [], "allKidsPosRefs": ["Finish/SpotB"] } ] }
  ]
})");
    EXPECT_EQ(p.pos.line, 4);
    EXPECT_EQ(p.pos.column, 86) << "at the path itself";
    EXPECT_NE(p.message.find("no object at \"Finish/SpotB\""), std::string::npos) << p.message;
    EXPECT_NE(p.message.find("\"SpotA\""), std::string::npos) << "the children that are there are listed: " << p.message;
}

TEST_F(LevelLoader, EveryProblemOfAFileIsReportedAtOnce) {
    LevelLoadResult r = Load(R"({
  "colour": 1,
  "children": [
    { "tag": "nope" },
    { "components": [ { "type": "Nope" }, { "type": "BoxCollider", "size": 3 } ] }
  ]
})");
    EXPECT_FALSE(r.ok());
    // The four are the unknown field on the root, the unknown tag, the unknown component type and
    // the size that is not an array. A problem in one object must not stop the reading of the
    // next, nor one component that of its neighbour.
    EXPECT_EQ(r.problems.size(), 4u);
}

TEST_F(LevelLoader, TheRootIsPlacedByTheGame) {
    LevelLoadResult r = Load(R"({ "position": [0, 1, 0], "rotation": [0, 0, 0], "template": "coin" })");
    // Position, rotation and template are each refused on the root, even though their values would
    // do on a child. The place comes from the caller of Instantiate.
    EXPECT_EQ(r.problems.size(), 3u);
}

TEST_F(LevelLoader, OtherFoldersAddComponentTypesByName) {
    struct Marker : engine::Component {
        float speed = 0.0f;
        engine::Ref<GameObject> target;
    };
    // The type is this test's own: gone when it ends, so the format's schema never lists it.
    struct Forget {
        // A destructor does this so that the type is also removed when a failed ASSERT leaves the
        // test early.
        ~Forget() { UnregisterComponentType("TestMarker"); }
    } forget;
    // Registration has two stages. This function runs while a file is read and checks the fields;
    // the function it returns runs when the level is placed and adds the component to the object.
    RegisterComponentType("TestMarker", [](ComponentArgs& a) -> ComponentApplier {
        // A file without target is a problem at load. speed is not required and falls back to 2.
        a.Require("target");
        const float speed = a.Float("speed", 2.0f);
        // Only the path is taken here, since the object it leads to does not exist until the level
        // is placed.
        const ObjectPath target = a.Path("target");
        // Captured by value: the applier is kept after the parser has returned and may run for
        // several placements, so it must not refer to the parser's locals or to the arguments.
        return [=](GameObject* o, const BuildContext& ctx) {
            auto* m = o->AddComponent<Marker>();
            m->speed = speed;
            // Resolved against the copy being placed, so each placement points at its own target.
            m->target = ctx.Resolve(target);
        };
    });
    LevelLoadResult r = Load(R"({ "children": [
        { "name": "Goal" },
        { "name": "Mover", "components": [ { "type": "TestMarker", "speed": 4.5, "target": "Goal" } ] }
    ] })");
    for (const LevelProblem& p : r.problems) ADD_FAILURE() << p.ToString();
    ASSERT_TRUE(r.ok());
    GameObject* root = engine::Instantiate(r.levelTemplate, nullptr);
    auto* m = BuildContext::Find(root, "Mover")->GetComponent<Marker>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speed, 4.5f);
    // Finding the very object of this root shows that the path was resolved within the placed
    // level.
    EXPECT_EQ(m->target.get(), BuildContext::Find(root, "Goal"));

    // The registered type checks its fields like the built-in ones.
    LevelLoadResult bad = Load(R"({ "children": [ { "components": [ { "type": "TestMarker", "speed": "fast" } ] } ] })");
    EXPECT_EQ(bad.problems.size(), 2u) << "a missing target and a wrong speed";
}

TEST_F(LevelLoader, APathIntoATemplateIsCheckedWhenTheLevelIsPlaced) {
    LevelLoadResult r = Load(R"({ "children": [
        { "name": "Coin", "template": "coin" },
        { "name": "Record", "components": [ { "type": "LevelsVariables", "allKids": ["Coin/NoSuchPart"], "allKidsPosRefs": ["Coin"] } ] }
    ] })");
    ASSERT_TRUE(r.ok()) << "below a template's object the file cannot tell";
    // Taken after the load and before the placement, so the line looked for below comes from
    // placing the level.
    const uint64_t mark = engine::Debug::LastLineNumber();
    GameObject* root = engine::Instantiate(r.levelTemplate, nullptr);
    auto* record = BuildContext::Find(root, "Record")->GetComponent<LevelsVariables>();
    // The failed path still has its entry, an empty reference, so the list keeps its length and
    // the entries after a miss would keep their places. Code that reads the list has to expect
    // empty entries.
    ASSERT_EQ(record->allKids.size(), 1u);
    EXPECT_FALSE(record->allKids[0]);
    bool logged = false;
    for (const std::string& line : engine::Debug::LinesSince(mark)) logged |= line.find("Coin/NoSuchPart") != std::string::npos;
    EXPECT_TRUE(logged) << "the miss is logged with the file and line";
    EXPECT_FALSE(CheckLevelRules(*r.spec).empty()) << "and the checker reports it";
}

// --- the game's rules ---

struct RuleCase {
    const char* what;
    // Pasted into the root's array as it stands, so rows with several children write the commas
    // themselves.
    std::string children;  // the root's children
    // Looked for among the problems of the rule check, not those of the loader; the texts are
    // expected to load without one.
    const char* says;      // "" = no problem
};

TEST_F(LevelLoader, TheCheckerKnowsTheGamesRules) {
    const char* end = R"({ "name": "Level_End_Mini_Game_Parent", "children": [
        { "name": "f", "tag": "Finish" }, { "name": "e", "tag": "levelend" } ] })";
    // Made a std::string so that the rows can join it to literals with +. It is a complete end
    // area with both tags the rules want, and most rows put their extra object in front to keep it
    // the last child.
    const std::string e = end;
    const RuleCase cases[] = {
        {"all well", e, ""},
        {"the end area is not last", e + R"(, { "name": "Decor" })", "last child is \"Decor\""},
        {"no children", "", "has no children"},
        {"no finish", R"({ "name": "Level_End_Mini_Game_Parent", "children": [ { "name": "e", "tag": "levelend" } ] })",
         "no object tagged \"Finish\""},
        {"no level end", R"({ "name": "Level_End_Mini_Game_Parent", "children": [ { "name": "f", "tag": "Finish" } ] })",
         "tagged \"levelend\""},
        {"gate 26x", R"({ "name": "26x" }, )" + e, "\"26x\" looks like a multiplier gate"},
        {"gate 1x", R"({ "name": "1x" }, )" + e, "\"1x\""},
        {"gate 3X", R"({ "name": "3X" }, )" + e, "\"3X\""},
        {"gate x", R"({ "name": "x" }, )" + e, "\"x\""},
        {"gates 2x and 25x", R"({ "name": "2x" }, { "name": "25x" }, )" + e, ""},
        {"fewer spots than kids",
         R"({ "name": "K" }, { "components": [ { "type": "LevelsVariables", "allKids": ["K", "K"], "allKidsPosRefs": ["K"] } ] }, )" + e,
         "2 kids but only 1 spots"},
        {"one progress trigger",
         R"({ "name": "P", "tag": "levelprogress", "components": [ { "type": "LevelProgress", "currentProgress": 50 } ] }, )" + e,
         "one progress trigger"},
        {"a progress trigger without its percentage",
         R"({ "name": "P", "tag": "levelprogress" }, { "name": "Q", "tag": "levelprogress" }, )" + e, "has no LevelProgress"},
    };
    // The gate rows mark the edges: 2x and 25x pass, 1x and 26x do not, and neither does a capital
    // X or an x without a number.
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = std::string(R"({ "children": [ )") + c.children + " ] }";
        LevelLoadResult r = Load(text);
        for (const LevelProblem& p : r.problems) ADD_FAILURE() << p.ToString();
        // The description is there even for a level that breaks the rules, such as one without
        // children, because loading checks the form of the file and not whether the level can be
        // played.
        ASSERT_NE(r.spec, nullptr);
        const LevelProblems problems = CheckLevelRules(*r.spec);
        // The empty text has its own branch, since find would match it in whatever message came
        // first and let a problem pass.
        if (std::string(c.says).empty()) {
            for (const LevelProblem& p : problems) ADD_FAILURE() << p.ToString();
        } else {
            bool found = false;
            // One match is enough, because breaking one rule can bring other problems along with
            // it.
            for (const LevelProblem& p : problems) found |= p.message.find(c.says) != std::string::npos;
            EXPECT_TRUE(found) << "expected \"" << c.says << "\" among " << problems.size() << " problems"
                               << (problems.empty() ? "" : ": " + problems[0].message);
        }
    }
    EXPECT_EQ(world_.objectCount(), 0u) << "checking builds each level and removes it again";
}

// --- folders ---

class LevelFolder : public LevelLoader {
protected:
    void SetUp() override {
        // The base has to run first: overriding SetUp replaces it, and without this call the
        // content would not be registered.
        LevelLoader::SetUp();
        // The process id and the test's name keep apart runs that take place at the same time.
        dir_ = std::filesystem::temp_directory_path() / ("bv_levels_" + std::to_string(::getpid()) + "_" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended early may have left under the same name, as a stray file
        // would change the counts below.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // when the next line reads the folder.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    std::filesystem::path dir_;
};

TEST_F(LevelFolder, FilesLoadIntoBandsInNameOrderAndABrokenOneIsSkipped) {
    // Enough to load but short of the game's rules, as it has neither a finish nor a level end.
    // That it adds no problem here shows that LoadLevelFolder does not apply those rules.
    const std::string level = R"({ "children": [ { "name": "Level_End_Mini_Game_Parent" } ] })";
    // Written out of order on purpose: the order expected below is that of the names, not of
    // creation.
    Write("low_10.json", level);
    Write("low_02.json", level);
    Write("low_03.json", "{ \"children\": [ nope ] }");
    Write("medium_01.json", level);
    Write("extra.json", level);
    Write("FORMAT.md", "not a level");

    LevelLibrary lib = LoadLevelFolder(dir_.string());
    // Counts the .json files, the broken one and the misnamed one included; FORMAT.md is left out.
    EXPECT_EQ(lib.filesSeen, 5);
    ASSERT_EQ(lib.low.size(), 2u);
    EXPECT_EQ(lib.low[0].file, "low_02.json");
    EXPECT_EQ(lib.low[0].templateName, "level.low.0");
    EXPECT_EQ(lib.low[1].file, "low_10.json");
    // The number in a template name is the place among the levels that loaded, not the number in
    // the file name: low_03 is skipped, so low_10 follows low_02 as 1.
    EXPECT_EQ(lib.low[1].templateName, "level.low.1");
    ASSERT_EQ(lib.medium.size(), 1u);
    EXPECT_EQ(lib.medium[0].templateName, "level.medium.0");
    ASSERT_EQ(lib.problems.size(), 2u);
    bool broken = false, misnamed = false;
    for (const LevelProblem& p : lib.problems) {
        // Sixteen characters come before the bare word, so the parser stops at column 17.
        broken |= p.file == "low_03.json" && p.pos.line == 1 && p.pos.column == 17;
        // A file that belongs to no band is a problem of its own, and the message shows the
        // pattern a name must follow.
        misnamed |= p.file == "extra.json" && p.message.find("low_NN.json") != std::string::npos;
    }
    EXPECT_TRUE(broken);
    EXPECT_TRUE(misnamed);
}

TEST_F(LevelFolder, ALinkToALevelCountsAndAFolderNamedLikeOneDoesNot) {
    const std::string level = R"({ "children": [ { "name": "Level_End_Mini_Game_Parent" } ] })";
    Write("low_01.json", level);
    std::filesystem::create_symlink(dir_ / "low_01.json", dir_ / "low_02.json");
    std::filesystem::create_symlink(dir_ / "gone.json", dir_ / "low_03.json");  // points nowhere
    std::filesystem::create_directories(dir_ / "low_04.json");
    // The separator is added on purpose; the path checked at the end must not have it twice.
    LevelLibrary lib = LoadLevelFolder(dir_.string() + "/");
    // The plain file and the link to it count. The link that points nowhere and the directory are
    // passed over, neither seen nor reported.
    EXPECT_EQ(lib.filesSeen, 2);
    ASSERT_EQ(lib.low.size(), 2u);
    EXPECT_EQ(lib.low[1].file, "low_02.json");
    EXPECT_EQ(lib.low[1].path, (dir_ / "low_02.json").string()) << "one separator after a folder given with its own";
}

// The game lists its folder on a worker at launch: the levels it then plays are the folder's,
// placed from files whose names are short or long alike, and a listing of a folder the game
// no longer reads from is dropped for a fresh one.
TEST_F(LevelFolder, AListingMadeEarlyIsTheGamesUnlessTheFolderChangedSince) {
    Write("low_1.json", StarterLevelText("One"));
    Write("low_2.json", StarterLevelText("Two"));
    Write("medium_0000000000000000000000001.json", StarterLevelText("Far"));
    const std::filesystem::path other = dir_ / "other";
    // Lies inside the first folder but is a directory, so it does not appear among the levels
    // listed there.
    std::filesystem::create_directories(other);
    std::ofstream(other / "low_9.json") << StarterLevelText("Nine");

    struct Case {
        const char* name;
        // When this differs from played, the early listing is of the wrong folder and Levels()
        // must not return its files.
        std::string listed;  // the folder listed early ("" none)
        std::string played;  // the folder the game reads from
        std::vector<std::string> low, medium, names;
    };
    const Case cases[] = {
        {"listed early", dir_.string(), dir_.string(), {"low_1.json", "low_2.json"},
         {"medium_0000000000000000000000001.json"}, {"One", "Two", "Far"}},
        {"listed early, then the folder changed", dir_.string(), other.string(), {"low_9.json"}, {}, {"Nine"}},
        {"listed when asked", "", dir_.string(), {"low_1.json", "low_2.json"},
         {"medium_0000000000000000000000001.json"}, {"One", "Two", "Far"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the case before listed. Without it the case that lists when asked could be
        // answered from an older listing.
        ReloadLevels();
        if (!c.listed.empty()) {
            SetLevelsFolder(c.listed);
            // The worker may still be running when the folder is changed below, so the outcome
            // must not depend on which of the two comes first.
            ListLevelsInBackground();
        }
        SetLevelsFolder(c.played);
        const LevelLibrary& lib = Levels();
        std::vector<std::string> low, medium, names;
        for (const LevelEntry& e : lib.low) low.push_back(e.file);
        for (const LevelEntry& e : lib.medium) medium.push_back(e.file);
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(medium, c.medium);
        EXPECT_EQ(lib.folder, c.played);
        // Guards back(), which must not be called on an empty vector; EXPECT_EQ above does not
        // stop the test when the lists differ.
        if (!lib.low.empty()) {
            EXPECT_EQ(lib.low.back().path, c.played + "/" + c.low.back());
        }
        // Low levels are placed through the template held by the entry, medium ones through the
        // template's registered name, so both ways to a level are covered.
        for (const LevelEntry& e : lib.low) names.push_back(engine::Instantiate(e.levelTemplate)->name);
        for (const LevelEntry& e : lib.medium) names.push_back(engine::Instantiate(engine::Templates::Get(e.templateName))->name);
        EXPECT_EQ(names, c.names) << "each placed from its own file";
    }
    // Puts the process-wide folder back, because TearDown deletes the one used here.
    SetLevelsFolder("");
    ReloadLevels();
}

TEST_F(LevelFolder, AMissingFolderIsOneProblemNotACrash) {
    // The path lies in a directory that SetUp has just emptied, so it cannot exist.
    LevelLibrary lib = LoadLevelFolder((dir_ / "nothing-here").string());
    EXPECT_TRUE(lib.low.empty());
    ASSERT_EQ(lib.problems.size(), 1u);
    EXPECT_NE(lib.problems[0].message.find("no level folder"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(LevelFolder, TheCheckerPassesOnEveryLevelFileOfTheGame) {
    const LevelCheckReport report = CheckLevelFolder(LevelsFolder());
    // A lower bound, so that an empty or wrongly found folder does not pass for lack of files to
    // check. It leaves room for more levels to be added.
    EXPECT_GE(report.files, 3);
    // Loading is not the whole test: the loop below also fails on problems in files that did load,
    // and prints each with its position.
    EXPECT_EQ(report.loaded, report.files);
    for (const LevelProblem& p : report.problems) ADD_FAILURE() << p.ToString();
}

}  // namespace
