// A levels folder's listing kept between launches: used only while the folder is the same one,
// unchanged since, and whole; otherwise the folder is listed again.
#include "game/levels/LevelListingCache.h"

#include "game/levels/LevelLibrary.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace game::content;

namespace {

// Members are public because the case functions below take the fixture as an argument and change
// its folders from outside.
class LevelListingCache : public ::testing::Test {
public:
    // Must stay ahead of levels and cache: members are initialised in the order they are declared,
    // and both paths are made from it.
    testsupport::ScratchDir dir;
    std::string levels = dir.file("levels");
    std::string cache = dir.file("cache");
    const std::vector<std::string_view> names{"low_01.json", "low_02.json", "medium_01.json"};

    void SetUp() override {
        fs::create_directories(levels);
        for (std::string_view n : names) std::ofstream(fs::path(levels) / n) << "{}\n";
        // Writing the files changed the folder's own time, so this has to come last; a folder
        // changed just now is not kept.
        Settle();
    }
    // As a folder last changed an hour ago: a listing of it may be kept.
    void Settle() { fs::last_write_time(levels, fs::file_time_type::clock::now() - std::chrono::hours(1)); }
    // The name of the kept file is not assumed: the first entry of the cache folder is taken, or
    // \"\" when it is empty. The iterator throws if the folder does not exist, which is why some
    // callers test for it first.
    std::string KeptFile() const {
        for (const auto& e : fs::directory_iterator(cache)) return e.path().string();
        return "";
    }
    std::string KeptText() const {
        std::ifstream in(KeptFile(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces the kept file without touching the levels folder, so the folder's times still match
    // what was kept.
    void Rewrite(const std::string& text) const { std::ofstream(KeptFile(), std::ios::binary | std::ios::trunc) << text; }
    std::vector<std::string> Read(bool* found = nullptr) const {
        std::string text;
        std::vector<std::string_view> views;
        const bool ok = listing::ReadKept(cache, levels, text, views);
        if (found) *found = ok;
        // The names are copied into strings, because the views may point into text, which ends
        // with this function.
        return {views.begin(), views.end()};
    }
};

}  // namespace

TEST_F(LevelListingCache, AKeptListingIsReadBackWithoutTheFolderBeingListed) {
    listing::Keep(cache, levels, names);
    bool found = false;
    EXPECT_EQ(Read(&found), (std::vector<std::string>{"low_01.json", "low_02.json", "medium_01.json"}));
    EXPECT_TRUE(found);
    // What is read is the kept text itself: a name changed in it (the folder's times as they
    // were) comes back as kept, so nothing of the folder was read.
    std::string text = KeptText();
    // Both names have 11 characters, so the kept text stays the same length and nothing but the
    // name differs. No low_07.json exists in the folder, so it can only come from the kept file.
    text.replace(text.find("low_02.json"), 11, "low_07.json");
    Rewrite(text);
    EXPECT_EQ(Read(), (std::vector<std::string>{"low_01.json", "low_07.json", "medium_01.json"}));
}

TEST_F(LevelListingCache, ListingsThatNoLongerHoldAreNotUsed) {
    struct Case {
        const char* name;
        // Some changes touch the levels folder, others the kept file; both must make the listing
        // unusable.
        std::function<void(LevelListingCache&)> change;  // after the listing was kept
    };
    const Case cases[] = {
        {"a file added", [](LevelListingCache& t) { std::ofstream(fs::path(t.levels) / "low_03.json") << "{}"; }},
        {"a file removed", [](LevelListingCache& t) { fs::remove(fs::path(t.levels) / "low_01.json"); }},
        {"a file renamed, the times put back",
         [](LevelListingCache& t) {
             fs::rename(fs::path(t.levels) / "low_01.json", fs::path(t.levels) / "low_09.json");
             t.Settle();  // its change time still moved
         }},
        {"the folder replaced by another",
         [](LevelListingCache& t) {
             fs::rename(t.levels, t.dir.file("old"));
             fs::create_directories(t.levels);
             t.Settle();
         }},
        {"the kept file cut short", [](LevelListingCache& t) { t.Rewrite(t.KeptText().substr(0, t.KeptText().size() - 4)); }},
        {"the kept file of another folder",
         [](LevelListingCache& t) {
             std::string text = t.KeptText();
             text.replace(text.find(t.levels), t.levels.size(), t.levels + "x");
             t.Rewrite(text);
         }},
        {"the kept file holding fewer names than it says",
         [](LevelListingCache& t) {
             std::string text = t.KeptText();
             // Twelve characters are the 11 of the name and its line break, so a whole line goes
             // and the others stay intact.
             text.erase(text.find("low_02.json\n"), 12);
             t.Rewrite(text);
         }},
        {"the kept file emptied", [](LevelListingCache& t) { t.Rewrite(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(cache);
        listing::Keep(cache, levels, names);
        // If nothing had been kept, the read below would fail for that reason and the case would
        // prove nothing.
        ASSERT_FALSE(KeptFile().empty());
        c.change(*this);
        // Starts as true so that the check shows ReadKept refusing, and not just the value it was
        // given.
        bool found = true;
        EXPECT_TRUE(Read(&found).empty());
        EXPECT_FALSE(found);
        // The change may have added, removed or replaced files, so the folder is built anew and
        // given an old time again; otherwise the next Keep would have nothing it may keep.
        fs::remove_all(levels);
        fs::create_directories(levels);
        for (std::string_view n : names) std::ofstream(fs::path(levels) / n) << "{}\n";
        Settle();
    }
}

TEST_F(LevelListingCache, AFolderChangedJustNowOrANameWithALineBreakIsNotKept) {
    std::ofstream(fs::path(levels) / "low_05.json") << "{}";  // its time is now
    listing::Keep(cache, levels, names);
    // The cache folder may not have been made at all, and KeptFile would throw on that, so
    // existence is tested first.
    EXPECT_FALSE(fs::exists(cache) && !KeptFile().empty()) << "a change in the same tick after keeping could not be told";
    Settle();
    // Names are kept one to a line, so this one would be read back as two. The folder was settled
    // just before, which leaves the line break as the reason for not keeping.
    listing::Keep(cache, levels, {"low_01.json", "low\n_02.json"});
    EXPECT_FALSE(fs::exists(cache) && !KeptFile().empty());
    listing::Keep("", levels, names);  // no cache folder: nothing kept, nothing read
    bool found = true;
    Read(&found);
    EXPECT_FALSE(found);
}

TEST_F(LevelListingCache, TheGameTakesItsLevelsFromTheListingKeptByTheLaunchBefore) {
    SetLevelsFolder(levels);
    ReloadLevels();
    // The folder is set and the old listing dropped before this starts; Levels() then hands out
    // the listing it made or read from the cache.
    ListLevelsInBackground(cache);
    ASSERT_EQ(Levels().low.size(), 2u);
    EXPECT_EQ(Levels().low[1].file, "low_02.json");
    ASSERT_FALSE(KeptFile().empty()) << "the first launch keeps what it listed";

    std::string text = KeptText();
    // The changed name marks where a listing came from: the folder itself still holds low_02.json,
    // so low_07.json below can only have come from the cache.
    text.replace(text.find("low_02.json"), 11, "low_07.json");
    Rewrite(text);
    ReloadLevels();
    ListLevelsInBackground(cache);
    ASSERT_EQ(Levels().low.size(), 2u);
    EXPECT_EQ(Levels().low[1].file, "low_07.json") << "the next one lists nothing";
    EXPECT_EQ(Levels().medium.size(), 1u);
    // The folder setting outlives the fixture and its scratch directory, so it is put back here.
    SetLevelsFolder("");
    ReloadLevels();
}
