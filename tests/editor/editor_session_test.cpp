// The editor as its scripts and its window use it: a level opened in the game's host, edited
// through the driver's editor commands and saved, the checker's problems linked to their
// objects, the path to the finish, picking in the view, and playing the level from the editor.
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "editor/EditorSession.h"
#include "editor/LevelDocument.h"
#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "game/core/StaticChecks.h"
#include "support/ScratchDir.h"
#include "support/game/EditorHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using editor::Json;
using testsupport::EditorHost;
using testsupport::Level;
using testsupport::Read;
using testsupport::Write;

}  // namespace

TEST_F(EditorHost, EveryShippedLevelOpensAndSavesBackUnchanged) {
    int levels = 0;
    for (const auto& e : fs::directory_iterator(std::string(BRIMVALE_SOURCE_DIR) + "/assets/levels")) {
        if (e.path().extension() != ".json") continue;
        SCOPED_TRACE(e.path().filename().string());
        const std::string saved = dir.file("saved.json");
        // The save comes before the dump, so the dump describes the session after writing, when
        // nothing counts as modified any more. A failed assertion here leaves the whole loop, not
        // just this level.
        ASSERT_EQ(Edit(e.path().string(), "save " + saved + "\ndump\n"), 0) << out;
        // Both sides are parsed before they are compared, so a difference in white space alone
        // does not count.
        EXPECT_EQ(Json::parse(Read(saved)), Json::parse(Read(e.path().string())));
        const Json d = LastDump();
        EXPECT_EQ(d["editor"]["modified"], false);
        EXPECT_GT(d["editor"]["built"].get<int>(), 0) << "the level was built in the view";
        EXPECT_EQ(d["editor"]["problems"].size(), 0u) << d["editor"]["problems"].dump();
        // A boss's wall closes the way on until he falls: the way is judged without it.
        const bool boss = Read(e.path().string()).find("\"template\": \"boss\"") != std::string::npos;
        EXPECT_EQ(d["editor"]["nav"]["status"], "complete") << d["editor"]["nav"].dump();
        // The expected value comes from a search of the raw text for that spelling with one space
        // after the colon. A level written with other spacing would be taken for one without a
        // boss.
        EXPECT_EQ(d["editor"]["nav"]["bossWallDown"], boss);
        // Lets go of this level's host before the next turn opens another.
        host.reset();
        ++levels;
    }
    // An empty folder would otherwise pass with nothing checked.
    EXPECT_GT(levels, 0);
}

TEST_F(EditorHost, ACoinRowAddedMovedAndTheMoveUndoneIsSavedWhereItWasAdded) {
    const std::string saved = dir.file("edited.json");
    // The move acts on the selection, which the add left on the new row. It takes z from 12 to 17
    // and the undo brings it back, so 12 is what must reach the file.
    ASSERT_EQ(Edit(Level("low_01.json"),
                   "add coinRow 2 0 12 Coins\n"
                   "dump\n"
                   "move 0 0 5\n"
                   "dump\n"
                   "undo\n"
                   "save " + saved + "\n"
                   "dump\n"),
              0)
        << out;
    // Each dump is one line of JSON, so the lines that start with a brace are the dumps, in script
    // order: after the add, after the move, and after the undo and save.
    std::vector<Json> dumps;
    {
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] == '{') dumps.push_back(Json::parse(line));
        }
    }
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["editor"]["selectedName"], "coinRow") << "what is added is selected";
    EXPECT_EQ(dumps[1]["editor"]["lastChange"], "move coinRow");
    // The undone move can still be redone although the level was saved in between.
    EXPECT_EQ(dumps[2]["editor"]["canRedo"], true);

    const Json before = Json::parse(Read(Level("low_01.json")));
    const Json after = Json::parse(Read(saved));
    // Coins got one more child, at the position it was added at; nothing else changed.
    Json expected = before;
    // The expected level is built from the shipped file, so the comparison covers the rest of the
    // document too. The new row has to be the last child of its group and hold just these two
    // keys.
    for (auto& c : expected["children"]) {
        if (c["name"] == "Coins") c["children"].push_back(Json{{"template", "coinRow"}, {"position", {2, 0, 12}}});
    }
    EXPECT_EQ(after, expected) << Read(saved);
}

TEST_F(EditorHost, RepeatIsEditedAsDataAndEveryCopyIsBuilt) {
    const std::string saved = dir.file("repeat.json");
    ASSERT_EQ(Edit(Level("low_01.json"),
                   "select Balls/ball\n"
                   "dump\n"
                   "set repeat {\"count\": 4, \"step\": [1, 0, 0]}\n"
                   "dump\n"
                   "save " + saved + "\n"),
              0)
        << out;
    std::istringstream in(out);
    // The first two lines of output are the two dumps, before and after the repeat is set.
    std::string a, b;
    std::getline(in, a);
    std::getline(in, b);
    // One ball becomes four copies, so the count of built objects rises by 4 - 1 = 3, while the
    // file keeps a single child with a repeat entry.
    EXPECT_EQ(Json::parse(b)["editor"]["built"].get<int>(), Json::parse(a)["editor"]["built"].get<int>() + 3);
    const Json after = Json::parse(Read(saved));
    bool found = false;
    for (const auto& c : after["children"]) {
        if (c["name"] == "Balls") {
            EXPECT_EQ(c["children"][0]["repeat"], Json::parse(R"({"count": 4, "step": [1, 0, 0]})"));
            found = true;
        }
    }
    // Without this, a file that had lost the group would pass, since the check inside the loop
    // would not run.
    EXPECT_TRUE(found);
}

TEST_F(EditorHost, TheCheckersProblemsAreLinkedToTheirObjectsAndTheNavigationSaysWhyNoPath) {
    Json level = Json::parse(Read(Level("low_01.json")));
    // A bad tag on one coin row, and the track's ground gone: nothing left to walk on.
    std::string badObject;
    // The index is needed because the checker names an object by its place in the file: a group at
    // index 3 gives "/children/3/children/1" for its second child.
    for (size_t i = 0; i < level["children"].size(); ++i) {
        Json& c = level["children"][i];
        if (c["name"] == "Coins") {
            c["children"][1]["tag"] = "coinz";
            badObject = "/children/" + std::to_string(i) + "/children/1";
        }
        // This erases inside the group's own list, so the top-level indices, and with them the
        // path kept above, stay right.
        if (c["name"] == "Track") c["children"].erase(0);
    }
    ASSERT_FALSE(badObject.empty());
    const std::string file = dir.file("low_01.json");
    Write(file, editor::WriteLevelText(level).text);
    ASSERT_EQ(Edit(file, "dump\n"), 0) << out;
    const Json e = LastDump()["editor"];
    // At least one, not exactly one: the missing ground may add problems of its own, so the loop
    // below looks for the one about the tag.
    ASSERT_GE(e["problems"].size(), 1u) << e.dump();
    bool linked = false;
    for (const auto& p : e["problems"]) {
        if (p["text"].get<std::string>().find("unknown tag \"coinz\"") != std::string::npos) {
            linked = true;
            EXPECT_EQ(p["object"], badObject) << p.dump();
        }
    }
    EXPECT_TRUE(linked) << e["problems"].dump();
    EXPECT_NE(e["nav"]["status"], "complete") << e["nav"].dump();
    EXPECT_FALSE(e["nav"]["why"].get<std::string>().empty()) << e["nav"].dump();
}

TEST_F(EditorHost, AClickInTheViewSelectsWhatIsUnderIt) {
    ASSERT_EQ(Edit(Level("low_01.json")), 0);
    editor::EditorSession& s = session();
    s.camera().FollowView();
    // The view is set and frames are run before the camera is read, so the projection below is
    // taken from the view that the pick is made in.
    host->AdvanceFrames(2);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    std::string error;
    // Turns the path of names into the identifier that the bounds and the pick also use. The error
    // text stays empty when the path is found.
    const std::string ball = s.Resolve("Balls/ball", error);
    ASSERT_EQ(error, "");
    engine::Vec3 lo, hi;
    ASSERT_TRUE(s.BoundsOf(ball, lo, hi));
    // Aims at the middle of the bounds: corners (1, 0, 2) and (3, 2, 4) would give (2, 1, 3). The
    // projected x and y then serve as the click.
    const engine::Vec3 screen = cam->WorldToScreenPoint((lo + hi) * 0.5f);
    bool found = false;
    EXPECT_EQ(s.Pick(engine::Vec2(screen.x, screen.y), &found), ball);
    EXPECT_TRUE(found);
    // The sky picks nothing.
    s.Pick(engine::Vec2(5.0f, float(engine::Screen::height()) - 5.0f), &found);
    EXPECT_FALSE(found);
}

TEST_F(EditorHost, ThePlayKeyPlaysTheEditedLevelAndComesBackAfterTheResult) {
    // The level as edited: one more coin row right on the father's way.
    ASSERT_EQ(Edit(Level("low_02.json"),
                   "add coinRow 0 0 4\n"
                   "play\n"
                   "autoplay 200\n"
                   "dump\n"
                   "wait 4\n"
                   "dump\n"),
              0)
        << out;
    std::istringstream in(out);
    // The first dump is taken as autoplay ends, with the game still on; the second follows the
    // four-second wait, by which time the editor must be back.
    std::string atResult, back;
    std::getline(in, atResult);
    std::getline(in, back);
    const Json r = Json::parse(atResult), b = Json::parse(back);
    EXPECT_EQ(r["scene"], 1) << "the real game played";
    EXPECT_EQ(r["editor"]["playing"], true);
    EXPECT_EQ(r["StaticChecks"]["currentLevel"], 2) << "low_02.json plays as level 2";
    bool completed = false;
    // A result of 0 from find means the log line begins with this text. The flag gathers over all
    // lines, so the completion may stand anywhere in the log.
    for (const auto& line : r["log"]) completed = completed || line.get<std::string>().find("autoplay: level 2: completed") == 0;
    EXPECT_TRUE(completed) << r["log"].dump();
    EXPECT_EQ(b["scene"], editor::kEditorScene) << "back in the editor once the result had shown";
    EXPECT_EQ(b["editor"]["playing"], false);
    EXPECT_EQ(b["editor"]["modified"], true) << "the edit is still there, unsaved";
}

// What the editor is handed is held to the loader's limits: a file that is no level file stops
// it with the reason; a script line that would break the level stops at its line (exit 2).
TEST_F(EditorHost, HostileFilesAndEditsAreRefusedWithTheReason) {
    // Valid JSON, but with an array at the top where a level needs an object.
    Write(dir.file("array.json"), "[1, 2]");
    Write(dir.file("broken.json"), "{\"name\": \"x\",\n \"children\": [\n");
    // Well-formed JSON on one line of a little over 2 MiB, so it is the size that is refused and
    // not the syntax.
    Write(dir.file("huge.json"), "{\"_comment\": \"" + std::string(2 * 1024 * 1024, 'x') + "\"}");
    // A folder whose name ends like a level's, so the name alone cannot let it through.
    fs::create_directories(dir.file("folder.json"));
    const struct {
        std::string file, says;
    } files[] = {
        {dir.file("array.json"), "one JSON object"},
        {dir.file("broken.json"), "broken.json:2:"},
        {dir.file("huge.json"), "huge.json:1:"},
        {dir.file("folder.json"), "is a folder, not a level file"},
        {"/dev/zero", "is not a regular file"},
    };
    // The device in the last case gives bytes without end, so it has to be refused by its kind
    // before it is read.
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        ::testing::internal::CaptureStderr();
        // A file that will not open gives -1, while a failing script line, further down, gives 2.
        EXPECT_EQ(Edit(f.file), -1);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("--edit: "), std::string::npos) << err;
        EXPECT_NE(err.find(f.says), std::string::npos) << err;
        // The host and the preferences are both let go, so the next case begins with neither open.
        host.reset();
        engine::Prefs::Close();
    }

    std::string deep = "1";
    // Well-formed JSON nested 30000 arrays deep: only a limit on depth refuses it, and a reader
    // that recursed without one could run out of stack.
    for (int i = 0; i < 30000; ++i) deep = "[" + deep + "]";
    const struct {
        std::string script, says;
    } edits[] = {
        {"select Balls/ball\nset _comment " + deep + "\n", "script:2: set: the value is not JSON a level can hold"},
        {"add coin 1e300 0 0\n", "script:1: add needs TEMPLATE X Y Z [PARENT] (each within 10000 m)"},
        {"select Balls/ball\nmove 1e300 0 0\n", "script:2: move needs DX DY DZ (metres) (each within 10000 m)"},
        {"select Balls/ball\nmove 9000 0 0\nmove 9000 0 0\n", "script:3: move: the position would be"},
        {"select Balls/ball\nscale 0\n", "script:2: scale needs FACTOR"},
        {"select Balls/ball\nset position [1e300, 0, 0]\nmove 1 0 0\n",
         "script:3: move: its \"position\" holds a number no level can mean"},
        {"select Balls/ball\nmove 1 0 0\nquit\n", "script:3: quit: the level has unsaved changes"},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.script);
        const std::string file = dir.file("low_01.json");
        // Each case edits a fresh copy in the scratch folder, so no edit carries over and the
        // shipped level is not touched.
        Write(file, Read(Level("low_01.json")));
        ::testing::internal::CaptureStderr();
        const int rc = Edit(file, e.script);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, 2);
        // With a start of 0, rfind matches only at the beginning: the message must open with the
        // script line's number, where the file messages above are searched anywhere.
        EXPECT_EQ(err.rfind(e.says, 0), 0u) << err;
        host.reset();
        engine::Prefs::Close();
    }
}
