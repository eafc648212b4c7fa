#include "engine/core/World.h"
#include "game/content/Content.h"
#include "game/levels/ComponentRegistry.h"
#include "game/levels/FormatTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using game::content::ComponentSchema;
using game::content::FieldSpec;

class LevelSchema : public ::testing::Test {
protected:
    void SetUp() override { game::content::RegisterGameContent(); }
    engine::World world;
};

const FieldSpec* FieldOf(const std::vector<FieldSpec>& fields, const std::string& name) {
    for (const FieldSpec& f : fields) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

// The schema is read from the parsers: what it says of a field is what the parser does.
TEST_F(LevelSchema, EachFieldCarriesTheTypeAndDefaultItsParserReadsItWith) {
    struct Case {
        const char* type;
        const char* field;
        const char* kind;
        const char* defaultText;
        bool required;
    };
    for (const Case& c : {Case{"SweepMotion", "distance", "number", "6", false},
                          Case{"SweepMotion", "axis", "[x, y, z]", "[1, 0, 0]", false},
                          Case{"BoxCollider", "isTrigger", "bool", "false", false},
                          Case{"AI_Brain", "destPoint", "int", "0", false},
                          Case{"AI_Brain", "waypointManager", "object path", "none", false},
                          Case{"NavMeshSource", "kind", "choice", "\"walkable\"", false},
                          Case{"LevelProgress", "currentProgress", "int", "0", true}}) {
        const std::vector<FieldSpec> fields = ComponentSchema(c.type);
        const FieldSpec* f = FieldOf(fields, c.field);
        ASSERT_NE(f, nullptr) << c.type << "." << c.field;
        EXPECT_EQ(f->type, c.kind) << c.type << "." << c.field;
        EXPECT_EQ(f->defaultText, c.defaultText) << c.type << "." << c.field;
        EXPECT_EQ(f->required, c.required) << c.type << "." << c.field;
    }
    const std::vector<FieldSpec> navFields = ComponentSchema("NavMeshSource");
    const FieldSpec* kind = FieldOf(navFields, "kind");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->choices, (std::vector<std::string>{"walkable", "obstacle"}));
    EXPECT_TRUE(ComponentSchema("NoSuchType").empty());
}

// Each field's range and help are declared where its parser reads it and carried by the schema.
TEST_F(LevelSchema, EachFieldCarriesTheRangeAndHelpItsParserDeclares) {
    struct Case {
        const char* type;
        const char* field;
        const char* range;  // as the tables show it; empty: any value
    };
    for (const Case& c : {Case{"SweepMotion", "period", "above 0"}, Case{"SweepMotion", "distance", "0 or more"},
                          Case{"LevelProgress", "currentProgress", "from 0 to 100"}, Case{"BoxCollider", "size", "0 or more"},
                          Case{"Boss", "lerpTime", "from 0 to 5"}, Case{"Spin", "degreesPerSecond", ""}}) {
        const std::vector<FieldSpec> fields = ComponentSchema(c.type);
        const FieldSpec* f = FieldOf(fields, c.field);
        ASSERT_NE(f, nullptr) << c.type << "." << c.field;
        EXPECT_EQ(f->RangeText(), c.range) << c.type << "." << c.field;
        EXPECT_FALSE(f->help.empty()) << c.type << "." << c.field << " has no help";
    }
    // A field read raw says what its parser makes of it.
    const std::vector<FieldSpec> boss = ComponentSchema("Boss");
    ASSERT_NE(FieldOf(boss, "myAngles"), nullptr);
    EXPECT_EQ(FieldOf(boss, "myAngles")->type, "[[x, y, z], ...]");
}

std::string ReadSource(const std::string& relative) {
    const std::string path = std::string(BRIMVALE_SOURCE_DIR) + "/" + relative;
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr const char* kRegenerate = "run scripts/update_format_schema.py after building level_checker";

// FORMAT.md carries the generated tables; they must say what the parsers read today.
TEST_F(LevelSchema, TheFormatDocumentsFieldTablesAreCurrent) {
    const std::string doc = ReadSource("assets/levels/FORMAT.md");
    const game::content::FormatTables current = game::content::WithCurrentFieldTables(doc);
    ASSERT_EQ(current.problem, "");
    EXPECT_EQ(doc, current.text) << "FORMAT.md's field tables are out of date: " << kRegenerate;
}

// The level generator checks what it writes against this list.
TEST_F(LevelSchema, TheLevelGeneratorsFieldListIsCurrent) {
    EXPECT_EQ(ReadSource("tools/level_generator/schema.json"), game::content::ComponentSchemaJson())
        << "tools/level_generator/schema.json is out of date: " << kRegenerate;
}

// The tables' markers must account for every type exactly once.
TEST_F(LevelSchema, TheFormatsTableMarkersAreChecked) {
    const std::string end = "<!-- end of fields -->\n";
    struct Case {
        std::string doc;
        const char* says;
    };
    for (const Case& c : {Case{"no tables\n", "no \"<!-- fields of: ... -->\" markers"},
                          Case{"<!-- fields of: Spin -->\n", "has no \"<!-- end of fields -->\""},
                          Case{"<!-- fields of: Spinn -->\n" + end, "\"Spinn\", which is no registered component type"},
                          Case{"<!-- fields of: Spin -->\n" + end + "<!-- fields of: Spin -->\n" + end, "listed by two"},
                          Case{"<!-- fields of: Spin -->\n" + end, "is listed nowhere"}}) {
        EXPECT_NE(game::content::WithCurrentFieldTables(c.doc).problem.find(c.says), std::string::npos) << c.doc;
    }
    const game::content::FormatTables one =
        game::content::WithCurrentFieldTables("a\n<!-- fields of: every other type -->\nstale\n" + end + "b\n");
    EXPECT_EQ(one.problem, "");
    EXPECT_EQ(one.text, "a\n<!-- fields of: every other type -->\n" + game::content::ComponentSchemaTable() + end + "b\n");
}

}  // namespace
