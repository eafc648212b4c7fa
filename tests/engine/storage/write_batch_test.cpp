// Writes that may land together: inside a batch they reach the file in one commit at its end,
// a transaction inside it nests, and outside any batch every save is on disk when it returns.
#include "engine/storage/WriteBatch.h"

#include "engine/storage/Database.h"
#include "engine/storage/Prefs.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace engine;
using storagetest::ScratchDir;

namespace {

class WriteBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Close();
        ASSERT_EQ(Prefs::Open(dir.path()), PrefsStatus::Opened);
    }
    void TearDown() override { Prefs::Close(); }

    // What another connection (another process, or the game after a crash) finds in the file.
    std::optional<int64_t> OnDisk(const std::string& key) {
        Database other;
        EXPECT_EQ(other.Open(Prefs::FilePath()), DbStatus::Ok) << other.ErrorMessage();
        return other.QueryInt("SELECT value FROM prefs WHERE key = ?1", {DbValue(key)});
    }
    ScratchDir dir;
};

TEST_F(WriteBatchTest, WritesInsideABatchLandTogetherWhenItEnds) {
    {
        WriteBatch batch;
        ASSERT_TRUE(batch.Active());
        Prefs::SetInt("launchDefaults", 1);
        Prefs::SetInt("musicOnOrOff", 1);
        EXPECT_EQ(Prefs::GetInt("musicOnOrOff", 0), 1) << "the game reads its own writes at once";
        EXPECT_EQ(OnDisk("musicOnOrOff"), std::nullopt) << "not committed yet";
    }
    EXPECT_EQ(OnDisk("launchDefaults"), 1);
    EXPECT_EQ(OnDisk("musicOnOrOff"), 1);

    // After the batch, each save is on disk when SetInt returns, as always.
    Prefs::SetInt("totalCoins", 250);
    EXPECT_EQ(OnDisk("totalCoins"), 250);
}

TEST_F(WriteBatchTest, ATransactionInsideABatchNestsAndCanStillRollBack) {
    Database& db = Prefs::SharedDatabase();
    ASSERT_TRUE(db.Execute("CREATE TABLE IF NOT EXISTS events (name TEXT)"));
    WriteBatch batch;
    Prefs::SetInt("kept", 1);
    {
        Database::Transaction t(db);
        ASSERT_TRUE(t.Active());
        ASSERT_TRUE(db.Execute("INSERT INTO events VALUES('dropped')"));
    }  // no Commit: rolled back, the batch goes on
    {
        Database::Transaction t(db);
        ASSERT_TRUE(db.Execute("INSERT INTO events VALUES('landed')"));
        EXPECT_TRUE(t.Commit());
    }
    EXPECT_TRUE(db.InTransaction()) << "the batch is still open";
    EXPECT_TRUE(batch.Commit());
    EXPECT_FALSE(db.InTransaction());
    EXPECT_FALSE(batch.Commit()) << "a batch commits once";

    Database other;
    ASSERT_EQ(other.Open(Prefs::FilePath()), DbStatus::Ok);
    EXPECT_EQ(other.QueryInt("SELECT count(*) FROM events WHERE name = 'landed'"), 1);
    EXPECT_EQ(other.QueryInt("SELECT count(*) FROM events WHERE name = 'dropped'"), 0);
    EXPECT_EQ(OnDisk("kept"), 1);
}

TEST_F(WriteBatchTest, ABatchDoesNothingInMemoryInsideAnotherOrAfterItsConnectionWent) {
    {
        WriteBatch outer;
        WriteBatch inner;
        EXPECT_TRUE(outer.Active());
        EXPECT_FALSE(inner.Active()) << "one batch at a time";
        Prefs::SetInt("a", 1);
    }
    EXPECT_EQ(OnDisk("a"), 1);

    {
        WriteBatch batch;
        Prefs::SetInt("lostWithTheConnection", 1);
        Prefs::Close();  // closing rolls the open batch back; its end must not touch the next file
        EXPECT_FALSE(batch.Commit());
    }
    ASSERT_EQ(Prefs::Open(dir.path()), PrefsStatus::Opened);
    EXPECT_EQ(Prefs::GetInt("lostWithTheConnection", 0), 0);
    EXPECT_EQ(Prefs::GetInt("a", 0), 1);

    Prefs::Close();
    Prefs::Open("");
    WriteBatch inMemory;
    EXPECT_FALSE(inMemory.Active());
}

}  // namespace

// Values saved together land together: all of them, or (a write refused half-way) none, while
// the rest of a batch they are written in still lands.
TEST_F(WriteBatchTest, ValuesSavedTogetherLandAllOrNone) {
    EXPECT_TRUE(Prefs::SetInts({{"totalCoins", 5000}, {"isSkinsUnlocked2", 1}}));
    EXPECT_EQ(OnDisk("totalCoins"), 5000);
    EXPECT_EQ(OnDisk("isSkinsUnlocked2"), 1);

    ASSERT_TRUE(Prefs::SharedDatabase().Execute(
        "CREATE TEMP TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'isSkinsUnlocked3' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_FALSE(Prefs::SetInts({{"totalCoins", 0}, {"isSkinsUnlocked3", 1}}));
    EXPECT_EQ(OnDisk("totalCoins"), 5000);
    EXPECT_EQ(OnDisk("isSkinsUnlocked3"), std::nullopt);
    // This run goes on with what the player did.
    EXPECT_EQ(Prefs::GetInt("totalCoins", -1), 0);
    EXPECT_EQ(Prefs::GetInt("isSkinsUnlocked3", -1), 1);

    {
        WriteBatch batch;
        Prefs::SetInt("musicOnOrOff", 0);
        EXPECT_FALSE(Prefs::SetInts({{"totalCoins", 7}, {"isSkinsUnlocked3", 1}}));
        EXPECT_TRUE(batch.Commit());
    }
    EXPECT_EQ(OnDisk("musicOnOrOff"), 0);
    EXPECT_EQ(OnDisk("totalCoins"), 5000);
}
