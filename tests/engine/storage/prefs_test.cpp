/*
 * Checks the process-wide Prefs store twice over: backed by a file in a scratch folder, and held
 * in memory when no folder is open. Because the store is static, state would leak from test to
 * test, so the fixture closes it before opening and again at the end, and the in-memory tests do
 * the same by hand. Tests of what is kept on disk go through Reopen, so that the later reads have
 * to come from the file.
 */
#include "engine/storage/Prefs.h"

#include "engine/core/Log.h"
#include "engine/storage/Database.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

using namespace engine;
using storagetest::ScratchDir;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Close();
        ASSERT_EQ(Prefs::Open(dir.path()), PrefsStatus::Opened);
    }
    void TearDown() override { Prefs::Close(); }
    // A failed ASSERT in a helper returns only from the helper: the failure is recorded, but the
    // calling test goes on.
    void Reopen() {
        Prefs::Close();
        ASSERT_EQ(Prefs::Open(dir.path()), PrefsStatus::Opened);
    }
    // GoogleTest builds a new fixture object for each test, so no test sees another's folder.
    // TearDown runs before members are destroyed, so the store is closed before this goes.
    ScratchDir dir;
};

TEST_F(PrefsTest, UnwrittenKeysGiveTheirDefault) {
    EXPECT_EQ(Prefs::GetInt("musicOnOrOff", 1), 1);
    EXPECT_EQ(Prefs::GetInt("totalCoins", 0), 0);
    EXPECT_EQ(Prefs::GetInt("HighestUnlockedLevel", 1), 1);
    // Reading with a default must not store that default.
    EXPECT_FALSE(Prefs::HasKey("totalCoins"));
    EXPECT_TRUE(Prefs::All().empty());
}

TEST_F(PrefsTest, SetThenGetAndOverwrite) {
    Prefs::SetInt("totalCoins", 120);
    EXPECT_EQ(Prefs::GetInt("totalCoins", 0), 120);
    EXPECT_TRUE(Prefs::HasKey("totalCoins"));
    Prefs::SetInt("totalCoins", 95);
    EXPECT_EQ(Prefs::GetInt("totalCoins", 0), 95);
    // A stored 0 is a value, not "missing": the default no longer applies.
    Prefs::SetInt("musicOnOrOff", 0);
    EXPECT_EQ(Prefs::GetInt("musicOnOrOff", 1), 0);
}

TEST_F(PrefsTest, ReopenKeepsEveryValue) {
    Prefs::SetInt("HighestUnlockedLevel", 7);
    Prefs::SetInt("totalCoins", 350);
    Prefs::SetInt("totalCoins", 340);
    Prefs::SetInt("isSkinsUnlocked3", 1);
    // Both ends of the int range must survive the trip through the file.
    Prefs::SetInt("min", INT_MIN);
    Prefs::SetInt("max", INT_MAX);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("HighestUnlockedLevel", 1), 7);
    EXPECT_EQ(Prefs::GetInt("totalCoins", 0), 340);
    EXPECT_EQ(Prefs::GetInt("isSkinsUnlocked3", 0), 1);
    EXPECT_EQ(Prefs::GetInt("min", 0), INT_MIN);
    EXPECT_EQ(Prefs::GetInt("max", 0), INT_MAX);
    EXPECT_EQ(Prefs::GetInt("isSkinsUnlocked4", 0), 0);
}

TEST_F(PrefsTest, KeysAreDataNeverSql) {
    // The key with a nul inside needs its explicit length of 10 (3 + 1 + 6), as a plain literal
    // would end at "nul".
    const std::vector<std::string> keys = {
        "it's",
        "say \"hi\"",
        "semi;colon",
        "x'); DELETE FROM prefs; --",
        "\"; DROP TABLE prefs; --",
        "",
        "m\xc3\xbcnze",  // UTF-8
        std::string("nul\0inside", 10),
        std::string(2000, 'k'),
        "%_*?[]",
    };
    Prefs::SetInt("anchor", 42);
    // Each key gets its own value, 100 for the first up to 109 for the last, so two keys that were
    // merged would show up as a wrong number.
    for (size_t i = 0; i < keys.size(); ++i) Prefs::SetInt(keys[i], int(i) + 100);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("anchor", 0), 42);
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(Prefs::GetInt(keys[i], -1), int(i) + 100) << "key #" << i;
    }
    // "nul" alone is a different key from "nul\0inside".
    EXPECT_FALSE(Prefs::HasKey("nul"));
    // Ten keys plus "anchor" make 11 rows: none lost, merged or added.
    EXPECT_EQ(Prefs::All().size(), keys.size() + 1);
}

TEST_F(PrefsTest, AllIsSortedByKey) {
    Prefs::SetInt("totalCoins", 3);
    Prefs::SetInt("HighestUnlockedLevel", 2);
    Prefs::SetInt("isSkinsUnlocked10", 1);
    Prefs::SetInt("isSkinsUnlocked2", 1);
    auto all = Prefs::All();
    // Keys sort as text, not by number: 'H' comes before 'i', and "10" before "2" because '1' is
    // less than '2'.
    std::vector<std::pair<std::string, int>> expected = {
        {"HighestUnlockedLevel", 2}, {"isSkinsUnlocked10", 1}, {"isSkinsUnlocked2", 1}, {"totalCoins", 3}};
    EXPECT_EQ(all, expected);
}

TEST_F(PrefsTest, DeleteAllEmptiesTheFileToo) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::All().empty());
    // Reading again from the file shows that the rows are gone there too.
    Reopen();
    EXPECT_TRUE(Prefs::All().empty());
    Prefs::SetInt("a", 5);
    EXPECT_EQ(Prefs::GetInt("a", 0), 5);
}

TEST_F(PrefsTest, ReportsWhereTheFileIs) {
    EXPECT_TRUE(Prefs::IsPersistent());
    EXPECT_EQ(std::filesystem::path(Prefs::FilePath()), std::filesystem::path(dir.path()) / "brimvale.db");
    EXPECT_TRUE(std::filesystem::exists(Prefs::FilePath()));
    EXPECT_TRUE(Prefs::SetAsidePath().empty());
    EXPECT_EQ(Prefs::SharedDatabase().Path(), Prefs::FilePath());
}

TEST_F(PrefsTest, SharedDatabaseIsTheSaveFile) {
    Prefs::SetInt("coins", 9);
    Database& db = Prefs::SharedDatabase();
    // The query bypasses Prefs and reads the table itself, so the value must already have been
    // written there.
    EXPECT_EQ(db.QueryInt("SELECT value FROM prefs WHERE key = ?1", {std::string_view("coins")}), 9);
    EXPECT_EQ(db.QueryText("PRAGMA journal_mode"), "wal");
    // In SQLite, 2 is FULL: with a write-ahead log, the log is synced at each commit.
    EXPECT_EQ(db.QueryInt("PRAGMA synchronous"), 2);
}

TEST_F(PrefsTest, MissingFolderIsCreated) {
    Prefs::Close();
    std::string nested = dir.file("a/b/c");
    EXPECT_EQ(Prefs::Open(nested), PrefsStatus::Opened);
    Prefs::SetInt("x", 1);
    EXPECT_TRUE(std::filesystem::exists(nested + "/brimvale.db"));
}

TEST(PrefsInMemory, WorksWithoutOpen) {
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsPersistent());
    EXPECT_TRUE(Prefs::FilePath().empty());
    EXPECT_EQ(Prefs::GetInt("totalCoins", 4), 4);
    Prefs::SetInt("totalCoins", 11);
    EXPECT_EQ(Prefs::GetInt("totalCoins", 4), 11);
    EXPECT_TRUE(Prefs::SharedDatabase().IsInMemory());
    Prefs::Close();
    // Close drops what was held in memory, so the default 4 is back instead of 11.
    EXPECT_EQ(Prefs::GetInt("totalCoins", 4), 4);
}

TEST(PrefsInMemory, SaysOnceThatNothingIsSaved) {
    Prefs::Close();
    // Only lines logged after this mark count. An earlier test may have caused the same notice in
    // this process, so the expected single line relies on Close making it due again.
    uint64_t mark = Debug::LastLineNumber();
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    auto lines = Debug::LinesSince(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("saved values live in memory"), std::string::npos);
    Prefs::Close();
}

TEST(PrefsInMemory, EmptyFolderNameMeansMemory) {
    EXPECT_EQ(Prefs::Open(""), PrefsStatus::InMemory);
    Prefs::SetInt("a", 1);
    EXPECT_EQ(Prefs::GetInt("a", 0), 1);
    EXPECT_FALSE(Prefs::IsPersistent());
    Prefs::Close();
}

TEST(PrefsInMemory, ValuesSetBeforeOpenGiveWayToTheFile) {
    ScratchDir dir;
    Prefs::Close();
    ASSERT_EQ(Prefs::Open(dir.path()), PrefsStatus::Opened);
    Prefs::SetInt("totalCoins", 30);
    Prefs::Close();
    // With the store closed, these two go to memory. Opening the file discards them instead of
    // merging, so totalCoins is 30 and not 999.
    Prefs::SetInt("totalCoins", 999);
    Prefs::SetInt("stray", 1);
    ASSERT_EQ(Prefs::Open(dir.path()), PrefsStatus::Opened);
    EXPECT_EQ(Prefs::GetInt("totalCoins", 0), 30);
    EXPECT_FALSE(Prefs::HasKey("stray"));
    Prefs::Close();
}

}  // namespace
