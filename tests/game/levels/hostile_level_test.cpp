// Level files made to hurt the loader: deep nesting, repeats that multiply, values no level can
// mean, files too large, a parser that runs out of memory. Each is one problem at its line and
// column, costs little, and leaves the other levels of the folder playable.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/content/Content.h"
#include "game/levels/ComponentRegistry.h"
#include "game/levels/JsonSource.h"
#include "game/levels/LevelChecker.h"
#include "game/levels/LevelFolderCheck.h"
#include "game/levels/LevelLibrary.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/StarterLevel.h"
#include "support/ScratchDir.h"
#include "support/game/BrokenLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

using namespace game::content;

namespace {

// Joins n copies of s; zero copies give an empty string. The final length is known beforehand, so
// the space is reserved once and the texts of a megabyte and more built below grow without being
// moved.
std::string Repeat(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

// `children` nested `depth` deep, one object per line ("{"children": [" each).
std::string NestedChildren(size_t depth) { return Repeat("{\"children\": [\n", depth) + Repeat("]}", depth); }

// The line and column of the `n`th (1-based) opening bracket of `text`.
SourcePos NthOpening(const std::string& text, int n) {
    // The scan knows nothing of JSON strings: a bracket between quotes would count as well. The
    // texts passed in here have none in their strings, so the count matches the parser's own depth
    // as long as nothing closes before the bracket looked for.
    for (size_t i = 0; i < text.size(); ++i) {
        // The decrement sits behind the bracket test, so n falls on opening brackets alone and
        // reaches zero exactly at the one wanted.
        if ((text[i] == '{' || text[i] == '[') && --n == 0) return JsonSource::PosAt(text, i);
    }
    // A text with fewer than n openings gives a default position, which the caller would then
    // compare with the reported one.
    return {};
}

// Shared ground for the tests below: the game's content is registered and a world exists before a
// level is read, since some tests go on to place what they load and destroy it through that world.
class HostileLevel : public ::testing::Test {
protected:
    // Runs before each test, so the registration is repeated many times within one process. Echo
    // is turned off because these tests provoke problems on purpose.
    void SetUp() override {
        engine::Debug::SetEcho(false);
        RegisterGameContent();
    }
    engine::World world_;

    // The second argument is the file name that problems carry, as the out-of-memory test checks;
    // the third is the name for the level's template. No file is read on this path.
    static LevelLoadResult Load(const std::string& text) { return LoadLevelText(text, "hostile.json", "level.hostile"); }
};

// The cases cross the limit in different places: in children, in the value of a known field, and
// in a _comment that is otherwise ignored. The depth check therefore has to cover values the
// loader has no use for.
TEST_F(HostileLevel, NestingPastTheLimitIsOneProblemWhereItCrossesTheLimit) {
    // The bracket that goes one past the limit is the one reported.
    const int crossing = JsonSource::kMaxDepth + 1;
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"children 5,000 deep", NestedChildren(5000)},
        {"children 10,000 deep", NestedChildren(10000)},
        {"arrays inside a position", "{\"children\": [{\"position\": " + Repeat("[", 20000) + Repeat("]", 20000) + "}]}"},
        {"objects inside an ignored _comment",
         "{\"_comment\": " + Repeat("{\"a\":", 50000) + "1" + Repeat("}", 50000) + ", \"children\": []}"},
        {"arrays inside an ignored _comment", "{\"_comment\": " + Repeat("[", 100000) + Repeat("]", 100000) + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelLoadResult r = Load(c.text);
        EXPECT_FALSE(r.ok());
        // Thousands of brackets lie beyond the limit, yet one problem is wanted: reading has to
        // stop at the first crossing. ASSERT guards the indexing of problems[0] below.
        ASSERT_EQ(r.problems.size(), 1u);
        const SourcePos at = NthOpening(c.text, crossing);
        EXPECT_EQ(r.problems[0].pos.line, at.line);
        EXPECT_EQ(r.problems[0].pos.column, at.column);
        EXPECT_NE(r.problems[0].message.find("nested more than 64 deep"), std::string::npos) << r.problems[0].message;
    }
    // Nesting up to the limit is still a level.
    const size_t objects = size_t(JsonSource::kMaxDepth) / 2 - 1;  // each object and its children array are two
    std::string deepest = Repeat("{\"name\": \"N\", \"children\": [", objects) + "{\"name\": \"Level_End_Mini_Game_Parent\"}" +
                          Repeat("]}", objects);
    const LevelLoadResult ok = Load(deepest);
    // Going through the problems prints each one if the level is refused, where a bare check of
    // ok() would only say that it failed.
    for (const LevelProblem& p : ok.problems) ADD_FAILURE() << p.ToString();
}

// One thousand rows of one thousand coins make a million objects from four lines of text. The
// count has to be multiplied out before the copies are built, or the refusal would cost as much as
// the level.
TEST_F(HostileLevel, RepeatsThatMultiplyPastTheLimitStopAtTheRepeat) {
    const std::string text = R"({ "children": [
  { "name": "Row{i}", "repeat": { "count": 1000, "step": [0, 0, 1] },
    "children": [ { "name": "Coin{i}", "repeat": { "count": 1000, "step": [0.01, 0, 0] } } ] }
] })";
    const LevelLoadResult r = Load(text);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.spec, nullptr) << "nothing of the million objects is kept";
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].pos.line, 2);
    EXPECT_EQ(r.problems[0].pos.column, 23) << "at the outer repeat, the one that multiplies";
    EXPECT_NE(r.problems[0].message.find("more than 20000 objects and components"), std::string::npos);

    // Components count too: 1000 copies of an object with 30 components are 31,000 parts.
    const std::string components = R"({ "children": [ { "name": "Box{i}", "repeat": { "count": 1000 }, "components": [)" +
                                   Repeat(R"({ "type": "BoxCollider" },)", 29) + R"({ "type": "BoxCollider" }] } ] })";
    // The text joins 29 colliders that end in a comma with a last one that has none, because a
    // trailing comma would be a syntax error and hide the problem wanted here.
    const LevelLoadResult c = Load(components);
    ASSERT_EQ(c.problems.size(), 1u);
    EXPECT_NE(c.problems[0].message.find("more than 20000"), std::string::npos);
}

// The cases lie on both sides of what number types hold. 1e39 fits a double but not a float, so it
// is read and then refused by a range check, while 1e400 does not fit a double and fails in the
// parser itself.
TEST_F(HostileLevel, ValuesNoLevelCanMeanAreRefusedAtTheirPlace) {
    struct Case {
        const char* object;  // one child of the root, on line 2
        // A bad number in a position, scale or rotation is looked for at the number, a bad
        // component field at its quoted key, and a repeat that runs too far at \"step\".
        const char* at;      // the problem is where this first appears in the line
        // Part of the message, not all of it. Numbers appear as the loader writes them again, so
        // 1e39 in the file is 1e+39 here and 1e9 is 1000000000.0.
        const char* says;
    } cases[] = {
        {R"({ "name": "A", "position": [0, 1e39, 0] })", "1e39", "\"position\" has 1e+39; it must be from -10000 to 10000"},
        {R"({ "name": "A", "position": [1e9, 0, 0] })", "1e9", "\"position\" has 1000000000.0"},
        {R"({ "name": "A", "scale": -2147483648 })", "-2147483648", "\"scale\" is -2147483648; it must be from -1000 to 1000"},
        {R"({ "name": "A", "scale": [1, 1, 1e39] })", "1e39", "\"scale\" has 1e+39"},
        {R"({ "name": "A", "rotation": [0, 1e7, 0] })", "1e7", "\"rotation\" has 10000000.0; it must be from -3600 to 3600"},
        {R"({ "name": "A{i}", "position": [0, 0, 9000], "repeat": { "count": 20, "step": [0, 0, 100] } })", "\"step\"",
         "the last copy of this repeat would stand more than 10000 m"},
        {R"({ "name": "A", "components": [{ "type": "BoxCollider", "size": [1e39, 1, 1] }] })", "\"size\"",
         "field \"size\" of BoxCollider has a number past what a float holds"},
        {R"({ "name": "A", "components": [{ "type": "Spin", "degreesPerSecond": -1e300 }] })", "\"degreesPerSecond\"",
         "field \"degreesPerSecond\" of Spin is -1e+300, past what a float holds"},
        {R"({ "name": "A", "components": [{ "type": "MeshRenderer", "mesh": "box", "material": [1e39, 0, 0] }] })",
         "\"material\"", "field \"material\" of MeshRenderer must be a colour"},
        {R"({ "name": "A", "position": [0, 1e400, 0] })", "1e400", "number overflow parsing '1e400'"},
    };
    // The repeat case fails on its last copy, not its first: 20 copies from z 9000 in steps of 100
    // end at 9000 + 19 * 100 = 10900, past 10000, though both the position and the step are in
    // range by themselves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        const std::string text = std::string("{ \"children\": [\n") + c.object + ",\n{ \"name\": \"Level_End_Mini_Game_Parent\" } ] }";
        const LevelLoadResult r = Load(text);
        EXPECT_FALSE(r.ok());
        ASSERT_EQ(r.problems.size(), 1u) << r.problems[0].ToString();
        EXPECT_EQ(r.problems[0].pos.line, 2);
        // find counts from 0 and columns from 1. In the first case 1e39 stands at offset 31 of the
        // object, so column 32 is expected.
        EXPECT_EQ(r.problems[0].pos.column, int(std::string(c.object).find(c.at)) + 1) << r.problems[0].ToString();
        EXPECT_NE(r.problems[0].message.find(c.says), std::string::npos) << r.problems[0].message;
    }
}

TEST_F(HostileLevel, ATextPastTheSizeLimitIsRefusedWhereTheLimitFalls) {
    const std::string line = "{ \"name\": \"Filler\" },\n";  // 22 bytes
    // Whole lines that fit within the limit, and ten more: the division rounds down, and the extra
    // 220 bytes carry the text past the limit.
    const size_t lines = JsonSource::kMaxBytes / line.size() + 10;
    const std::string text = "{ \"children\": [\n" + Repeat(line, lines) + "{ \"name\": \"Level_End_Mini_Game_Parent\" } ] }";
    const LevelLoadResult r = Load(text);
    ASSERT_EQ(r.problems.size(), 1u);
    // Offsets count from 0, so the byte at kMaxBytes is the first one too many. The text is valid
    // JSON throughout, so size is the only ground for refusing it.
    const SourcePos at = JsonSource::PosAt(text, JsonSource::kMaxBytes);
    EXPECT_EQ(r.problems[0].pos.line, at.line);
    EXPECT_EQ(r.problems[0].pos.column, at.column);
    EXPECT_NE(r.problems[0].message.find("longer than 1024 KiB"), std::string::npos) << r.problems[0].message;
}

TEST_F(HostileLevel, AFileWithAProblemInEveryFewBytesListsTheFirstTwoHundred) {
    const std::string text = "{ \"children\": [" + Repeat("1, ", 5000) + "1] }";
    const LevelLoadResult r = Load(text);
    // The list holds 200 problems and one closing line that counts the rest. The text has 5000
    // numbers and a last one where objects belong, 5001 in all, which leaves 4801 for that line.
    ASSERT_EQ(r.problems.size(), 201u);
    // The text before the first number, up to and including the bracket, is 15 characters long.
    EXPECT_EQ(r.problems[0].pos.column, 16);
    EXPECT_NE(r.problems.back().message.find("and 4801 more problems"), std::string::npos) << r.problems.back().message;
}

TEST_F(HostileLevel, RunningOutOfMemoryOnOneFileLeavesItOut) {
    // The exception comes out of the component's parser, in the middle of a load. The lambda has
    // to name its return type because it returns nothing from which one could be deduced.
    RegisterComponentType("TestOutOfMemory", [](ComponentArgs&) -> ComponentApplier { throw std::bad_alloc(); });
    const LevelLoadResult r = Load(R"({ "children": [ { "components": [ { "type": "TestOutOfMemory" } ] } ] })");
    // A parser that always runs out of memory must not outlive this test: the schema reads
    // every registered parser.
    UnregisterComponentType("TestOutOfMemory");
    // The checks wait until the type is unregistered: a failed ASSERT leaves the test at once and
    // would skip that step.
    EXPECT_FALSE(r.ok());
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].file, "hostile.json");
    EXPECT_NE(r.problems[0].message.find("not enough memory to load this level; it is left out"), std::string::npos);
}

TEST_F(HostileLevel, PositionsStayRightOnEveryLineOfALongFile) {
    // Many objects, each on its own line with CRLF endings: every problem names its own line.
    std::string text = "{ \"children\": [\r\n";
    const int objects = 3000;
    // Each object has one fault, its unknown tag. The two characters of a CRLF must count as a
    // single line break, or the reported lines would drift further from the true ones with each
    // object.
    for (int i = 0; i < objects; ++i) text += "  { \"name\": \"N" + std::to_string(i) + "\", \"tag\": \"nope\" },\r\n";
    text += "  { \"name\": \"Level_End_Mini_Game_Parent\" } ] }";
    const LevelLoadResult r = Load(text);
    ASSERT_EQ(r.problems.size(), 201u);
    for (int i = 0; i < 200; ++i) {
        const std::string line = "  { \"name\": \"N" + std::to_string(i) + "\", \"tag\": \"nope\" },";
        EXPECT_EQ(r.problems[size_t(i)].pos.line, i + 2);
        // The column moves with the digits of the name: the tag is at column 19 for N0, 20 for N10
        // and 21 for N100.
        EXPECT_EQ(r.problems[size_t(i)].pos.column, int(line.find("\"tag\"")) + 1);
    }
}

// --- a folder with hostile files among good ones ---

TEST_F(HostileLevel, HostileFilesInTheFolderAreReportedAndTheOthersStillLoad) {
    testsupport::ScratchDir dir;
    // The stream is a temporary, so the file is flushed and closed when the statement ends and is
    // whole before the folder is read. Binary mode keeps the bytes as given, which the offsets
    // depend on.
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir.file(name), std::ios::binary) << text; };
    const std::string good = R"({ "children": [ { "name": "Level_End_Mini_Game_Parent" } ] })";
    write("low_01.json", good);
    write("low_02.json", NestedChildren(10000));
    write("low_03.json", R"({ "children": [ { "name": "R{i}", "repeat": { "count": 1000 }, "children": [ { "name": "C{i}", "repeat": { "count": 1000 } } ] } ] })");
    write("low_04.json", R"({ "children": [ { "name": "A", "position": [0, 1e39, 0] } ] })");
    write("low_05.json", "{ \"_comment\": \"" + std::string(JsonSource::kMaxBytes + 100, 'x') + "\" }");
    write("low_06.json", good);
    std::filesystem::create_directory(dir.file("low_07.json"));  // a folder with a level's name is no level file
    write("medium_01.json", good);

    const LevelLibrary lib = LoadLevelFolder(dir.path());
    ASSERT_EQ(lib.low.size(), 2u);
    EXPECT_EQ(lib.low[0].file, "low_01.json");
    EXPECT_EQ(lib.low[1].file, "low_06.json");
    EXPECT_EQ(lib.medium.size(), 1u);
    // One row for each broken file, in file name order, the order in which the library has to list
    // them.
    struct Expect {
        const char* file;
        int line, column;
        const char* says;
    } expected[] = {
        {"low_02.json", 33, 1, "nested more than 64 deep"},
        {"low_03.json", 1, 35, "more than 20000 objects and components"},
        {"low_04.json", 1, 48, "\"position\" has 1e+39"},
        {"low_05.json", 1, int(JsonSource::kMaxBytes) + 1, "longer than 1024 KiB"},
    };
    // An exact count also shows that the directory named like a level and the good files add no
    // problems.
    ASSERT_EQ(lib.problems.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const LevelProblem& p = lib.problems[i];
        EXPECT_EQ(p.file, expected[i].file);
        EXPECT_EQ(p.pos.line, expected[i].line) << p.ToString();
        EXPECT_EQ(p.pos.column, expected[i].column) << p.ToString();
        EXPECT_NE(p.message.find(expected[i].says), std::string::npos) << p.ToString();
    }

    // The checker says the same, file:line:column first.
    const LevelCheckReport report = CheckLevelFolder(dir.path());
    // Seven files are low_01 to low_06 and medium_01; the directory is not counted. Three of them
    // load: low_01, low_06 and medium_01.
    EXPECT_EQ(report.files, 7);
    EXPECT_EQ(report.loaded, 3);
    bool reported = false;
    // rfind with position 0 can match only at the start, so this asks for a prefix and not for the
    // text somewhere in the line.
    for (const LevelProblem& p : report.problems) reported |= p.ToString().rfind("low_02.json:33:1: objects and arrays", 0) == 0;
    EXPECT_TRUE(reported);
}

// The game reads a level file when it first places that level: a broken file costs nothing
// until then, is reported then, and the band's next level that loads stands in for it.
TEST_F(HostileLevel, TheGameReadsEachLevelWhenFirstPlacedAndReplacesABrokenOne) {
    testsupport::ScratchDir dir;
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir.file(name), std::ios::binary) << text; };
    // Levels the checker passes: a level that cannot be won is left out like a broken file.
    auto level = [](const char* name) { return StarterLevelText(name); };
    write("low_01.json", level("First"));
    write("low_02.json", NestedChildren(10000));
    write("low_03.json", level("Third"));
    // The folder is process-wide state. Reloading after setting it drops the listing made before,
    // so Levels() lists this folder.
    SetLevelsFolder(dir.path());
    ReloadLevels();
    const LevelLibrary& lib = Levels();
    ASSERT_EQ(lib.low.size(), 3u) << "listed, not read: the broken file is not known to be broken yet";
    EXPECT_TRUE(lib.problems.empty());
    std::filesystem::remove(dir.file("low_03.json"));  // gone before it is ever placed

    engine::GameObject* first = engine::Instantiate(engine::Templates::Get("level.low.0"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "First");

    // Taken just before the placement, so that the lines read back are those logged from here on.
    const uint64_t mark = engine::Debug::LastLineNumber();
    // low.1 is low_02, which is nested too deep. The search goes on to low_03, whose file is gone,
    // and then wraps to low_01, so one placement logs two failures and one replacement.
    engine::GameObject* second = engine::Instantiate(engine::Templates::Get("level.low.1"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name, "First") << "low_03 cannot be read any more, so the band wraps round to low_01";
    const std::vector<std::string> said = engine::Debug::LinesSince(mark);
    auto saidThat = [&](const std::string& text) {
        for (const std::string& l : said) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(saidThat("low_02.json:33:1: objects and arrays are nested more than 64 deep"));
    EXPECT_TRUE(saidThat("low_03.json: cannot read the file"));
    EXPECT_TRUE(saidThat("low_02.json is left out (see the problems above); low_01.json is placed in its stead"));

    world_.DestroyImmediate(first);
    world_.DestroyImmediate(second);
    // The scratch folder goes away with the test, so the setting is put back and the listing
    // dropped; otherwise a later test would be reading from a folder that no longer exists.
    SetLevelsFolder("");
    ReloadLevels();
}

// A level that loads but breaks the checker's rules (it cannot be won) is reported when first
// placed, file:line:column as the checker says it, and the band's next level stands in for it.
TEST_F(HostileLevel, ALevelTheCheckerRejectsIsReportedWhenPlacedAndReplaced) {
    for (const testsupport::BrokenLevel& broken : testsupport::BrokenLevels()) {
        SCOPED_TRACE(broken.what);
        // Declared inside the loop, so each broken level gets its own folder and has low_02 as its
        // sole possible replacement.
        testsupport::ScratchDir dir;
        std::ofstream(dir.file("low_01.json"), std::ios::binary) << testsupport::BrokenLevelText(broken);
        std::ofstream(dir.file("low_02.json"), std::ios::binary) << StarterLevelText("Second");
        const LevelCheckReport checked = CheckLevelFile(dir.file("low_01.json"));
        // Without a problem from the checker the loop over checked.problems would compare nothing
        // and pass.
        ASSERT_FALSE(checked.problems.empty());
        SetLevelsFolder(dir.path());
        ReloadLevels();
        // Called for the listing alone and before the mark, so that what is compared below was
        // logged by the placement.
        Levels();
        const uint64_t mark = engine::Debug::LastLineNumber();
        engine::GameObject* placed = engine::Instantiate(engine::Templates::Get("level.low.0"));
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->name, "Second");
        const std::vector<std::string> said = engine::Debug::LinesSince(mark);
        for (const LevelProblem& p : checked.problems) {
            // The logged line has to equal the checker's text in full, file name and position
            // included, so the two ways of reporting cannot drift apart.
            EXPECT_NE(std::find(said.begin(), said.end(), p.ToString()), said.end()) << p.ToString();
        }
        // One matching problem is enough, since a broken level may break further rules besides the
        // one it was made for.
        bool named = false;
        for (const LevelProblem& p : checked.problems) named = named || p.message.find(broken.says) != std::string::npos;
        EXPECT_TRUE(named) << checked.problems.front().ToString();
        world_.DestroyImmediate(placed);
    }
    SetLevelsFolder("");
    ReloadLevels();
}

}  // namespace
