// The editor's document: every shipped level comes back from an open and a save as the same
// data (key order, values, comments), each change is one undo step, and the objects are found
// again by pointer and by path.
#include "editor/LevelDocument.h"
#include "editor/LevelText.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using editor::Json;
using editor::LevelDocument;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A directory_iterator gives files in no fixed order; sorting makes the tests go through the
// levels in the same order on each run.
std::vector<std::string> ShippedLevels() {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(std::string(BRIMVALE_SOURCE_DIR) + "/assets/levels")) {
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Same values and the same key order at every level (ordered_json's == ignores neither).
void ExpectSameData(const Json& a, const Json& b, const std::string& at = "") {
    // The types must match before the values are looked at, so 5 and 5.0 differ here even though
    // == calls them equal. A failed ASSERT leaves just this call: the caller goes on with its
    // other keys or items.
    ASSERT_EQ(a.type(), b.type()) << at;
    if (a.is_object()) {
        // Keys are collected in iteration order, so a, b against b, a fails. Equal lists also make
        // the lookup of b[k] below valid, since each key is then known to exist.
        std::vector<std::string> ka, kb;
        for (auto it = a.begin(); it != a.end(); ++it) ka.push_back(it.key());
        for (auto it = b.begin(); it != b.end(); ++it) kb.push_back(it.key());
        ASSERT_EQ(ka, kb) << at;
        for (const std::string& k : ka) ExpectSameData(a[k], b[k], at + "/" + k);
    } else if (a.is_array()) {
        ASSERT_EQ(a.size(), b.size()) << at;
        for (size_t i = 0; i < a.size(); ++i) ExpectSameData(a[i], b[i], at + "/" + std::to_string(i));
    } else {
        EXPECT_EQ(a, b) << at;
    }
}

// The text is laid out exactly as the writer does it, and the line and column cases below count on
// that too, so one changed space can break tests. Its pointers are /children/0 for Track, with
// ground at /children/0/children/0, then /children/1 for Coins and /children/2 for the end area.
const char* kSmall = R"({
  "format": 1,
  "_comment": "kept as it is",
  "name": "Small",
  "children": [
    {
      "name": "Track",
      "children": [{"name": "ground", "template": "ground", "position": [0, -0.5, 10], "scale": [8, 1, 24]}]
    },
    {"name": "Coins", "_note": "one row", "children": []},
    {"name": "Level_End_Mini_Game_Parent", "template": "finishArea", "position": [0, 0, 30]}
  ]
}
)";

}  // namespace

TEST(LevelDocument, EveryShippedLevelSavesBackAsTheSameData) {
    const std::vector<std::string> files = ShippedLevels();
    ASSERT_FALSE(files.empty());
    testsupport::ScratchDir dir;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        LevelDocument doc;
        // Open, Save and the change methods return an empty string on success and the reason
        // otherwise.
        ASSERT_EQ(doc.Open(file), "");
        const std::string out = dir.file("saved.json");
        ASSERT_EQ(doc.Save(out), "");
        const std::string before = Read(file), after = Read(out);
        // Hand-written levels may be laid out otherwise: the data is what must match.
        ExpectSameData(Json::parse(before), Json::parse(after));
    }
}

TEST(LevelDocument, AFileInTheGeneratorsStyleComesBackByteForByte) {
    testsupport::ScratchDir dir;
    LevelDocument doc;
    ASSERT_EQ(doc.OpenText(kSmall, "small.json"), "");
    // This gives the test one exact comparison even if the loop below skips shipped files.
    EXPECT_EQ(doc.Text().text, kSmall);
    for (const std::string& file : ShippedLevels()) {
        const std::string text = Read(file);
        // A file that the writer would lay out differently can't come back byte for byte, so it is
        // left to the data comparison in the test above.
        if (editor::WriteLevelText(Json::parse(text)).text != text) continue;
        LevelDocument d;
        ASSERT_EQ(d.Open(file), "");
        ASSERT_EQ(d.Save(dir.file("same.json")), "");
        EXPECT_EQ(Read(dir.file("same.json")), text) << file;
    }
}

TEST(LevelDocument, ProblemsAtALineAndColumnBelongToTheInnermostObject) {
    LevelDocument doc;
    ASSERT_EQ(doc.OpenText(kSmall, "small.json"), "");
    const editor::LevelText t = doc.Text();
    struct Case {
        int line, column;
        const char* object;
    } cases[] = {
        {1, 1, ""},                         // the root's brace
        {3, 5, ""},                         // a root field
        {7, 9, "/children/0"},              // Track's own name
        {8, 25, "/children/0/children/0"},  // inside the ground, written on one line
        {10, 10, "/children/1"},
        {11, 10, "/children/2"},
        {12, 3, ""},                        // after the children, back in the root
    };
    for (const Case& c : cases) EXPECT_EQ(t.ObjectAt(c.line, c.column), c.object) << c.line << ":" << c.column;
}

TEST(LevelDocument, EachChangeIsOneUndoStepAndRedoBringsItBack) {
    LevelDocument doc;
    ASSERT_EQ(doc.OpenText(kSmall, "small.json"), "");
    const Json original = doc.root();
    struct Step {
        const char* what;
        std::function<std::string(LevelDocument&)> change;
        std::function<void(const LevelDocument&)> check;
    };
    // The steps run in order on one document, so each pointer refers to the tree that the earlier
    // steps left.
    const std::vector<Step> steps = {
        {"add keeps the end area last",
         [](LevelDocument& d) { return d.Add("", Json{{"template", "coinRow"}, {"position", {1, 0, 5}}}); },
         [](const LevelDocument& d) {
             // The row takes index 2 and pushes the end area from 2 to 3.
             EXPECT_EQ(d.NameOf("/children/2"), "coinRow");
             EXPECT_EQ(d.NameOf("/children/3"), "Level_End_Mini_Game_Parent");
         }},
        {"move adds to the position",
         [](LevelDocument& d) { return d.Move("/children/0/children/0", engine::Vec3(1.5f, 0, -2)); },
         [](const LevelDocument& d) {
             // The sums are 0 + 1.5, -0.5 + 0 and 10 - 2.
             EXPECT_EQ((*d.At("/children/0/children/0"))["position"], Json::parse("[1.5, -0.5, 8]"));
         }},
        {"move of an object without a position starts at its origin",
         [](LevelDocument& d) { return d.Move("/children/1", engine::Vec3(0, 0, 3)); },
         [](const LevelDocument& d) { EXPECT_EQ((*d.At("/children/1"))["position"], Json::parse("[0, 0, 3]")); }},
        {"duplicate puts the copy right after",
         [](LevelDocument& d) { return d.Duplicate("/children/0"); },
         [](const LevelDocument& d) {
             EXPECT_EQ(d.NameOf("/children/1"), "Track");
             // Three at the start, one added and one copied make five: Track, Track, Coins,
             // coinRow and the end area.
             EXPECT_EQ(d.Children("").size(), 5u);
         }},
        {"reparent moves it under the new parent, last",
         [](LevelDocument& d) { return d.Reparent("/children/0/children/0", "/children/2"); },
         [](const LevelDocument& d) {
             EXPECT_TRUE(d.Children("/children/0").empty());
             EXPECT_EQ(d.NameOf("/children/2/children/0"), "ground");
         }},
        {"reparent under a later sibling: the sibling moves up one",
         [](LevelDocument& d) {
             std::string moved;
             // The target is named as it stands before the move, and moved as it stands after.
             // Taking Track out of index 0 shifts Coins from 2 to 1, where ground is already child
             // 0, so Track becomes child 1.
             std::string e = d.Reparent("/children/0", "/children/2", &moved);
             EXPECT_EQ(moved, "/children/1/children/1");
             return e;
         },
         [](const LevelDocument& d) {
             EXPECT_EQ(d.NameOf("/children/1/children/1"), "Track");
             EXPECT_EQ(d.NameOf("/children/0"), "Track");
         }},
        {"delete removes it",
         [](LevelDocument& d) { return d.Delete("/children/0"); },
         [](const LevelDocument& d) { EXPECT_EQ(d.NameOf("/children/0"), "Coins"); }},
        {"set a field",
         [](LevelDocument& d) { return d.SetField("/children/0", "repeat", Json{{"count", 3}, {"step", {0, 0, 2}}}); },
         [](const LevelDocument& d) { EXPECT_EQ((*d.At("/children/0"))["repeat"]["count"], 3); }},
        {"remove a field; comments stay",
         [](LevelDocument& d) { return d.RemoveField("/children/0", "position"); },
         [](const LevelDocument& d) {
             // The position removed here is the one an earlier move step gave Coins; kSmall has
             // none on it.
             EXPECT_FALSE(d.At("/children/0")->contains("position"));
             EXPECT_EQ(d.root()["_comment"], "kept as it is");
         }},
    };
    // states[i] is the root after i steps, with states[0] the document as opened. Nine steps give
    // ten states, and the first undo must lead from states[9] back to states[8].
    std::vector<Json> states{doc.root()};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_EQ(s.change(doc), "");
        s.check(doc);
        states.push_back(doc.root());
    }
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(doc.root(), states[i - 1]) << "one undo goes back one step, to " << i - 1;
    }
    EXPECT_EQ(doc.root(), original);
    EXPECT_FALSE(doc.canUndo());
    while (doc.Redo()) {
    }
    EXPECT_EQ(doc.root(), states.back());
}

TEST(LevelDocument, RefusedChangesSayWhyAndChangeNothing) {
    LevelDocument doc;
    ASSERT_EQ(doc.OpenText(kSmall, "small.json"), "");
    const Json before = doc.root();
    // The refusals in order: deleting the root, a pointer that leads nowhere, a new parent inside
    // the object itself, moving the root, setting children as if it were a plain field, and adding
    // under a missing parent.
    EXPECT_NE(doc.Delete(""), "");
    EXPECT_NE(doc.Delete("/children/9"), "");
    EXPECT_NE(doc.Reparent("/children/0", "/children/0/children/0"), "");
    EXPECT_NE(doc.Move("", engine::Vec3(1.0f)), "");
    EXPECT_NE(doc.SetField("/children/0", "children", Json::array()), "");
    EXPECT_NE(doc.Add("/children/5", Json::object()), "");
    EXPECT_EQ(doc.root(), before);
    // A refused change must leave no undo step either, or the next undo would seem to do nothing.
    EXPECT_FALSE(doc.canUndo());
}

TEST(LevelDocument, ObjectsAreFoundByTheirPathOfNames) {
    LevelDocument doc;
    ASSERT_EQ(doc.OpenText(kSmall, "small.json"), "");
    bool found = false;
    EXPECT_EQ(doc.Find("Track/ground", &found), "/children/0/children/0");
    EXPECT_TRUE(found);
    // The root's pointer is the empty string, so found is what tells a hit on the root from a
    // miss.
    EXPECT_EQ(doc.Find(".", &found), "");
    EXPECT_TRUE(found);
    doc.Find("Track/nothing", &found);
    EXPECT_FALSE(found);
    // The root counts too: root, Track, ground, Coins and the end area.
    EXPECT_EQ(doc.AllObjects().size(), 5u);
}

TEST(LevelDocument, ABrokenFileIsRefusedWithItsPlace) {
    LevelDocument doc;
    // The text breaks off inside the children array, and the name given here takes the place of a
    // file path in the message.
    const std::string e = doc.OpenText("{\n  \"name\": \"x\",\n  \"children\": [1,\n", "bad.json");
    EXPECT_NE(e.find("bad.json:"), std::string::npos) << e;
    EXPECT_NE(doc.Open("/no/such/level.json"), "");
}
