/*
 * Checks what the inspector offers for a component's fields and what it does to an edited value. A
 * type name and a field name lead to the parser's own spec, or to null when the field is unknown,
 * and that spec then drives both the clamping and the help text. The list of fields offered is
 * compared with the same schema, so the editor and the parser cannot drift apart unnoticed. The
 * tests need the game's content registered first, which the fixture does.
 */
#include "editor/FieldSchema.h"
#include "engine/core/World.h"
#include "game/content/Content.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class InspectorFields : public ::testing::Test {
protected:
    // The tests look component types up by name, so the types have to be registered before any
    // test body runs.
    void SetUp() override { game::content::RegisterGameContent(); }
    engine::World world;
};

using Json = nlohmann::ordered_json;

// An edit in the inspector is brought into the field's range before it reaches the file.
TEST_F(InspectorFields, AnEditIsClampedToTheFieldsRange) {
    struct Case {
        const char* type;
        const char* field;
        Json edited;
        Json kept;
    };
    // A range that excludes its bound keeps a value just inside it: a period of -1 becomes 0.01,
    // while a distance of -3 becomes 0 itself. Arrays are clamped element by element, so [-1, 2,
    // 3.5] keeps its last two numbers. The negative spin is left as it is.
    for (const Case& c : {Case{"SweepMotion", "period", -1.0, 0.01}, Case{"SweepMotion", "period", -3, 0.01},
                          Case{"SweepMotion", "period", 0.5, 0.5},
                          Case{"SweepMotion", "distance", -3.0, 0}, Case{"LevelProgress", "currentProgress", 140, 100},
                          Case{"BGLooper", "numBGPanels", 0, 1}, Case{"Boss", "lerpTime", 9.0, 5.0},
                          Case{"BoxCollider", "size", Json::array({-1, 2, 3.5}), Json::array({0, 2, 3.5})},
                          Case{"Spin", "degreesPerSecond", -50.0, -50.0}}) {
        EXPECT_EQ(editor::ClampToRange(editor::ComponentFieldSpec(c.type, c.field), c.edited), c.kept)
            << c.type << "." << c.field;
    }
    EXPECT_EQ(editor::ClampToRange(nullptr, Json(-4)), Json(-4)) << "a field the schema does not know is left alone";
}

// The tooltip is the parser's own help, with the range the parser enforces.
TEST_F(InspectorFields, TheTooltipIsTheFieldsHelpAndRange) {
    const std::string period = editor::FieldHelp(editor::ComponentFieldSpec("SweepMotion", "period"));
    EXPECT_EQ(period, "seconds there and back\nvalues: above 0");
    // A field without a range gets the help alone, with no second line of values.
    EXPECT_EQ(editor::FieldHelp(editor::ComponentFieldSpec("BoxCollider", "isTrigger")), "reports touches and stops nothing");
    EXPECT_EQ(editor::ComponentFieldSpec("SweepMotion", "nope"), nullptr);
}

// Fields a parser reads in its own way are still offered, by what they hold.
TEST_F(InspectorFields, EveryFieldOfTheSchemaIsOffered) {
    for (const std::string& type : game::content::ComponentTypeNames()) {
        const auto& offered = editor::ComponentFields(type);
        for (const game::content::FieldSpec& f : game::content::ComponentSchema(type)) {
            // The check runs one way: the inspector may offer more than the schema lists, but not
            // less.
            const bool found = std::any_of(offered.begin(), offered.end(), [&](const editor::FieldInfo& o) { return o.key == f.name; });
            EXPECT_TRUE(found) << type << "." << f.name << " is not offered by the inspector";
        }
    }
    const auto& link = editor::ComponentFields("OffMeshLink");
    ASSERT_FALSE(link.empty());
    // Looks at the first field offered, so the order of the list matters here and for the mesh
    // below.
    EXPECT_EQ(link.front().type, editor::FieldType::Path);
    const auto& mesh = editor::ComponentFields("MeshRenderer");
    ASSERT_FALSE(mesh.empty());
    EXPECT_EQ(mesh.front().type, editor::FieldType::Choice) << "the meshes are offered as a list";
}

}  // namespace
