/*
 * Checks that the component schema, the two checked-in files derived from it and the level
 * generator's Python check agree with one another. The first tests compare single fields and
 * ranges from ComponentSchema with hand-written expectations. The next ones read FORMAT.md and
 * schema.json from the source tree and compare them with text produced in memory, so a changed
 * field fails here until those files are regenerated. The generator's check runs as a real child
 * process on a temporary level file, and is judged by both its exit status and its output. The
 * last test feeds small documents to the table rewriter to cover its marker errors.
 */
#include "engine/core/World.h"
#include "game/content/Content.h"
#include "game/levels/ComponentRegistry.h"
#include "game/levels/FormatTables.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using game::content::ComponentSchema;
using game::content::FieldSpec;

class LevelSchema : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so registration runs repeatedly in one
    // process and has to tolerate that.
    void SetUp() override { game::content::RegisterGameContent(); }
    engine::World world;
};

// The result points into the caller's vector, so that vector must be a named variable that
// outlives the pointer; passing the return value of ComponentSchema directly would leave it
// dangling. Null means no field has that name.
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
    // The rows cover different kinds of value, and defaults are compared as displayed text: a
    // choice keeps its quotes, while a reference without a default reads "none". Only the last row
    // is a required field.
    for (const Case& c : {Case{"SweepMotion", "distance", "number", "6", false},
                          Case{"SweepMotion", "axis", "[x, y, z]", "[1, 0, 0]", false},
                          Case{"BoxCollider", "isTrigger", "bool", "false", false},
                          Case{"AI_Brain", "destPoint", "int", "0", false},
                          Case{"AI_Brain", "waypointManager", "object path", "none", false},
                          Case{"NavMeshSource", "kind", "choice", "\"walkable\"", false},
                          Case{"LevelProgress", "currentProgress", "int", "0", true}}) {
        const std::vector<FieldSpec> fields = ComponentSchema(c.type);
        const FieldSpec* f = FieldOf(fields, c.field);
        // ASSERT leaves the test at once, which keeps the lines below from dereferencing null; the
        // remaining rows are then not tried.
        ASSERT_NE(f, nullptr) << c.type << "." << c.field;
        EXPECT_EQ(f->type, c.kind) << c.type << "." << c.field;
        EXPECT_EQ(f->defaultText, c.defaultText) << c.type << "." << c.field;
        EXPECT_EQ(f->required, c.required) << c.type << "." << c.field;
    }
    const std::vector<FieldSpec> navFields = ComponentSchema("NavMeshSource");
    const FieldSpec* kind = FieldOf(navFields, "kind");
    ASSERT_NE(kind, nullptr);
    // Vector equality also fixes the order of the choices, not just their presence.
    EXPECT_EQ(kind->choices, (std::vector<std::string>{"walkable", "obstacle"}));
    // An unknown type yields an empty list, so a misspelt type in the rows above would show up as
    // a missing field.
    EXPECT_TRUE(ComponentSchema("NoSuchType").empty());
}

// Each field's range and help are declared where its parser reads it and carried by the schema.
TEST_F(LevelSchema, EachFieldCarriesTheRangeAndHelpItsParserDeclares) {
    struct Case {
        const char* type;
        const char* field;
        const char* range;  // as the tables show it; empty: any value
    };
    // Spin's empty range means that RangeText must return nothing for an unbounded field; its help
    // text is still demanded.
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
    // ASSERT cannot be used in a function that returns a value, so an unreadable file is recorded
    // as a failure and the caller goes on with an empty string.
    EXPECT_TRUE(in) << "cannot read " << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr const char* kRegenerate = "run scripts/update_format_schema.py after building level_checker";

// FORMAT.md carries the generated tables; they must say what the parsers read today.
TEST_F(LevelSchema, TheFormatDocumentsFieldTablesAreCurrent) {
    const std::string doc = ReadSource("assets/levels/FORMAT.md");
    // The rewriter gets the document itself and returns it with fresh tables, so input and output
    // are equal exactly when the tables were already current.
    const game::content::FormatTables current = game::content::WithCurrentFieldTables(doc);
    // Marker errors are ruled out first, so that the advice to regenerate is given only for stale
    // tables.
    ASSERT_EQ(current.problem, "");
    EXPECT_EQ(doc, current.text) << "FORMAT.md's field tables are out of date: " << kRegenerate;
}

// The level generator checks what it writes against this list.
TEST_F(LevelSchema, TheLevelGeneratorsFieldListIsCurrent) {
    // The comparison is on the whole text, so whitespace and the final newline count too.
    EXPECT_EQ(ReadSource("tools/level_generator/schema.json"), game::content::ComponentSchemaJson())
        << "tools/level_generator/schema.json is out of date: " << kRegenerate;
}

// What `level_schema.py` (the generator's check) says of one level holding `component`, and its exit status.
std::pair<int, std::string> GeneratorCheck(const std::string& component) {
    // The process id keeps test processes running side by side from overwriting each other's file.
    // Calls within one process share the name, which works because they run one after another.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("brimvale_schema_" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before Python opens it.
    std::ofstream(file) << R"({"name": "L", "children": [{"name": "A", "components": [)" << component << "]}]}";
    // popen captures standard output only, so error output is merged into it for the message
    // checks.
    const std::string command = "python3 " + std::string(BRIMVALE_SOURCE_DIR) + "/tools/level_generator/level_schema.py " +
                                file.string() + " 2>&1";
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return {-1, "cannot run " + command};
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    // The output has been read to its end by now, so the child cannot be stuck on a full pipe
    // while pclose waits for it.
    const int status = ::pclose(p);
    std::filesystem::remove(file);
    // A child ended by a signal has no exit code; -1 matches neither the 0 nor the 1 that the test
    // expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The level generator refuses to write what the game's parsers would refuse.
TEST_F(LevelSchema, TheLevelGeneratorsCheckRefusesUnknownFieldsAndValuesOutOfRange) {
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3 to run the generator's check";
    struct Case {
        const char* component;
        const char* says;  // empty: passes
    };
    for (const Case& c : {Case{R"({"type": "SweepMotion", "distance": 8, "period": 3})", ""},
                          Case{R"({"type": "SweepMotion", "perod": 3})", "SweepMotion has no field \"perod\""},
                          Case{R"({"type": "SweepMotion", "period": 0})", "field \"period\" of SweepMotion is 0; it must be above 0"},
                          Case{R"({"type": "BoxCollider", "size": [1, -1, 1]})", "it must be 0 or more"},
                          Case{R"({"type": "NavMeshSource", "kind": "floor"})", "use one of \"walkable\", \"obstacle\""},
                          Case{R"({"type": "LevelProgress"})", "LevelProgress needs the field \"currentProgress\""},
                          Case{R"({"type": "Sweeper"})", "unknown component type \"Sweeper\""},
                          Case{R"({"type": "MoveTweenForFlowerGears", "_time": 2, "_comment": "ok"})", ""}}) {
        const auto [status, out] = GeneratorCheck(c.component);
        if (!*c.says) {
            EXPECT_EQ(status, 0) << c.component << ": " << out;
            continue;
        }
        // Python also exits with 1 on an uncaught exception, so the status alone would not prove a
        // refusal; the message below does.
        EXPECT_EQ(status, 1) << c.component << ": " << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.component << ": " << out;
    }
}

// The tables' markers must account for every type exactly once.
TEST_F(LevelSchema, TheFormatsTableMarkersAreChecked) {
    const std::string end = "<!-- end of fields -->\n";
    struct Case {
        std::string doc;
        const char* says;
    };
    // The last row lists only Spin, which leaves the other registered types without a table.
    for (const Case& c : {Case{"no tables\n", "no \"<!-- fields of: ... -->\" markers"},
                          Case{"<!-- fields of: Spin -->\n", "has no \"<!-- end of fields -->\""},
                          Case{"<!-- fields of: Spinn -->\n" + end, "\"Spinn\", which is no registered component type"},
                          Case{"<!-- fields of: Spin -->\n" + end + "<!-- fields of: Spin -->\n" + end, "listed by two"},
                          Case{"<!-- fields of: Spin -->\n" + end, "is listed nowhere"}}) {
        EXPECT_NE(game::content::WithCurrentFieldTables(c.doc).problem.find(c.says), std::string::npos) << c.doc;
    }
    // With no other block present, "every other type" stands for the full set, so the result must
    // hold the complete table. The stale line goes, while "a" and "b" around the markers stay
    // untouched.
    const game::content::FormatTables one =
        game::content::WithCurrentFieldTables("a\n<!-- fields of: every other type -->\nstale\n" + end + "b\n");
    EXPECT_EQ(one.problem, "");
    EXPECT_EQ(one.text, "a\n<!-- fields of: every other type -->\n" + game::content::ComponentSchemaTable() + end + "b\n");
}

}  // namespace
