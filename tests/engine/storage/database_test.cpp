/*
 * Exercises the SQLite wrapper: opening files and in-memory databases, binding and reading values,
 * reusing prepared statements, transactions and per-connection schema setup. The DatabaseTest
 * fixture opens a file in its own scratch folder and creates one table, t; the tests write through
 * Execute or a Statement and read back through the Query helpers or by stepping. The DatabaseOpen
 * tests go without the fixture, because how a database is opened, or what happens when none is, is
 * what they check.
 */
#include "engine/storage/Database.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

using namespace engine;
using storagetest::ScratchDir;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests may take db as
        // open and t as present.
        ASSERT_EQ(db.Open(dir.file("test.db")), DbStatus::Ok) << db.ErrorMessage();
        ASSERT_TRUE(db.Execute("CREATE TABLE t (name TEXT, n INTEGER, x REAL)"));
    }
    // Declared before db so that it is destroyed after it: members go in reverse order, and the
    // database object must not outlive its folder.
    ScratchDir dir;
    Database db;
};

TEST_F(DatabaseTest, OpensTheFileInWriteAheadLogModeWithFullSync) {
    EXPECT_TRUE(db.IsOpen());
    EXPECT_FALSE(db.IsInMemory());
    EXPECT_EQ(db.Path(), dir.file("test.db"));
    EXPECT_EQ(db.QueryText("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(db.QueryInt("PRAGMA synchronous"), 2);  // FULL
}

TEST_F(DatabaseTest, BoundParametersKeepTheirBytes) {
    const std::string tricky = "x'); DROP TABLE t; --";
    // The explicit length 3 keeps the byte after the NUL; built from the bare literal, the string
    // would stop at "a".
    const std::string withNul("a\0b", 3);
    ASSERT_TRUE(db.Execute("INSERT INTO t VALUES (?1, ?2, ?3)", {tricky, int64_t{1} << 40, 2.5}));
    ASSERT_TRUE(db.Execute("INSERT INTO t VALUES (?1, ?2, ?3)", {std::string_view(withNul), int64_t{-3}, nullptr}));
    // A default string_view has a null data pointer, which SQLite's own text binding takes as
    // NULL, so the wrapper has to treat this case apart.
    ASSERT_TRUE(db.Execute("INSERT INTO t VALUES (?1, 0, 0)", {std::string_view()}));

    EXPECT_EQ(db.QueryInt("SELECT count(*) FROM t"), 3);
    EXPECT_EQ(db.QueryInt("SELECT n FROM t WHERE name = ?1", {tricky}), int64_t{1} << 40);
    EXPECT_EQ(db.QueryText("SELECT name FROM t WHERE n = -3"), withNul);
    EXPECT_EQ(db.QueryInt("SELECT count(*) FROM t WHERE x IS NULL"), 1);
    // An empty text is an empty text, not NULL.
    EXPECT_EQ(db.QueryInt("SELECT count(*) FROM t WHERE name = ''"), 1);
}

TEST_F(DatabaseTest, StatementStepsThroughRows) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(db.Execute("INSERT INTO t VALUES ('r', ?1, ?2)", {int64_t{i}, i * 0.5}));
    Statement s = db.Prepare("SELECT n, x FROM t WHERE n >= ?1 ORDER BY n");
    ASSERT_TRUE(s);
    // Parameters count from 1 and columns from 0: this sets ?1 to 2, so of the rows 0 to 4 the
    // loop sees 2, 3 and 4.
    ASSERT_TRUE(s.BindInt(1, 2));
    std::vector<int> seen;
    while (s.Step() == StepResult::Row) {
        EXPECT_EQ(s.ColumnCount(), 2);
        EXPECT_DOUBLE_EQ(s.ColumnDouble(1), s.ColumnInt(0) * 0.5);
        seen.push_back(s.ColumnInt(0));
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4}));
}

TEST_F(DatabaseTest, ColumnIntClampsIntoTheIntRange) {
    // 2^40 has only zeros in its low 32 bits, so plain truncation to int would give 0 for both
    // rows; only clamping gives the limits. ORDER BY puts the negative one first.
    ASSERT_TRUE(db.Execute("INSERT INTO t VALUES ('big', ?1, 0), ('small', ?2, 0)",
                           {int64_t{1} << 40, -(int64_t{1} << 40)}));
    Statement s = db.Prepare("SELECT n FROM t ORDER BY n");
    ASSERT_EQ(s.Step(), StepResult::Row);
    EXPECT_EQ(s.ColumnInt(0), INT_MIN);
    ASSERT_EQ(s.Step(), StepResult::Row);
    EXPECT_EQ(s.ColumnInt(0), INT_MAX);
}

TEST_F(DatabaseTest, PreparedStatementsAreCachedAndComeBackReset) {
    Statement* a = db.Prepared("INSERT INTO t VALUES (?1, ?2, 0)");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->BindText(1, "one"));
    ASSERT_TRUE(a->BindInt(2, 1));
    ASSERT_EQ(a->Step(), StepResult::Done);
    // The first use was left stepped to Done with both parameters bound, and the test resets
    // nothing itself, so this call must do it. The caller only borrows the pointer: a and b are
    // one object.
    Statement* b = db.Prepared("INSERT INTO t VALUES (?1, ?2, 0)");
    EXPECT_EQ(a, b);
    // Bindings were cleared: an unbound parameter is NULL.
    ASSERT_EQ(b->Step(), StepResult::Done);
    EXPECT_EQ(db.QueryInt("SELECT count(*) FROM t WHERE name IS NULL"), 1);
}

TEST_F(DatabaseTest, BadStatementsFailWithAMessage) {
    EXPECT_FALSE(db.Execute("SELEC nonsense"));
    EXPECT_NE(db.ErrorMessage().find("syntax"), std::string::npos) << db.ErrorMessage();
    EXPECT_EQ(db.LastStatus(), DbStatus::Error);
    EXPECT_FALSE(db.Prepare("SELECT * FROM missing"));
    EXPECT_EQ(db.Prepared("SELECT * FROM missing"), nullptr);
    // SQLite compiles blank text without an error but yields no statement, so success of the
    // compile call alone would not make this false.
    EXPECT_FALSE(db.Prepare("   "));
    EXPECT_EQ(db.QueryInt("SELECT n FROM t"), std::nullopt);  // no row
    // One value for a table of three columns is refused, so the failed call adds no row.
    EXPECT_FALSE(db.Execute("INSERT INTO t VALUES (?1)", {int64_t{1}}));
}

TEST_F(DatabaseTest, TransactionCommitsOrRollsBack) {
    {
        Database::Transaction t(db);
        ASSERT_TRUE(t.Active());
        ASSERT_TRUE(db.Execute("INSERT INTO t VALUES ('kept', 1, 0)"));
        EXPECT_TRUE(t.Commit());
        EXPECT_FALSE(t.Active());
    }
    {
        Database::Transaction t(db);
        // Nothing commits this one, so leaving the scope rolls it back and the count below stays
        // at 1.
        ASSERT_TRUE(db.Execute("INSERT INTO t VALUES ('dropped', 2, 0)"));
    }
    EXPECT_EQ(db.QueryInt("SELECT count(*) FROM t"), 1);
    EXPECT_EQ(db.QueryText("SELECT name FROM t"), "kept");
}

TEST_F(DatabaseTest, SchemaIsEnsuredOncePerConnection) {
    const char* sql = "CREATE TABLE counter (n INTEGER); INSERT INTO counter VALUES (1);";
    ASSERT_TRUE(db.EnsureSchema("counter", sql));
    ASSERT_TRUE(db.EnsureSchema("counter", sql));  // would fail on a second CREATE TABLE
    EXPECT_EQ(db.QueryInt("SELECT count(*) FROM counter"), 1);

    uint64_t before = db.Generation();
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.EnsureSchema("counter", sql));
    ASSERT_EQ(db.Open(dir.file("test.db")), DbStatus::Ok);
    EXPECT_GT(db.Generation(), before);
    // A new connection runs it again (the table exists on disk now, so CREATE fails).
    EXPECT_FALSE(db.EnsureSchema("counter", sql));
    EXPECT_TRUE(db.EnsureSchema("counter2", "CREATE TABLE IF NOT EXISTS counter (n INTEGER)"));
}

TEST_F(DatabaseTest, InsertIdAndChanges) {
    ASSERT_TRUE(db.Execute("INSERT INTO t VALUES ('a', 1, 0)"));
    ASSERT_TRUE(db.Execute("INSERT INTO t VALUES ('b', 1, 0)"));
    // t has no integer primary key of its own, so this is SQLite's rowid: 1 and 2 in a fresh
    // table. Changes below counts the two rows the UPDATE matched.
    EXPECT_EQ(db.LastInsertId(), 2);
    ASSERT_TRUE(db.Execute("UPDATE t SET n = 5 WHERE n = 1"));
    EXPECT_EQ(db.Changes(), 2);
}

TEST(DatabaseOpen, InMemoryNeedsNoFile) {
    Database db;
    ASSERT_EQ(db.OpenInMemory(), DbStatus::Ok);
    EXPECT_TRUE(db.IsInMemory());
    EXPECT_TRUE(db.Execute("CREATE TABLE a (b); INSERT INTO a VALUES (1)"));
    EXPECT_EQ(db.QueryInt("SELECT b FROM a"), 1);
}

TEST(DatabaseOpen, GarbageIsCorruptAndLeavesTheDatabaseClosed) {
    ScratchDir dir;
    {
        FILE* f = fopen(dir.file("bad.db").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < 8192; ++i) fputc((i * 131 + 7) & 0xff, f);
        fclose(f);
    }
    Database db;
    // SQLite itself reads the header only when the file is first used, so Open must touch the
    // content to find this out.
    EXPECT_EQ(db.Open(dir.file("bad.db")), DbStatus::Corrupt);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.ErrorMessage().empty());
}

TEST(DatabaseOpen, MissingFolderCannotBeWritten) {
    ScratchDir dir;
    Database db;
    // SQLite creates a missing file but not the folders above it.
    EXPECT_EQ(db.Open(dir.file("no/such/folder/x.db")), DbStatus::CannotWrite);
    EXPECT_FALSE(db.IsOpen());
}

TEST(DatabaseOpen, StatementsNeedAnOpenDatabase) {
    Database db;
    EXPECT_FALSE(db.Execute("SELECT 1"));
    EXPECT_FALSE(db.Prepare("SELECT 1"));
    EXPECT_EQ(db.Prepared("SELECT 1"), nullptr);
    EXPECT_EQ(db.QueryInt("SELECT 1"), std::nullopt);
    EXPECT_EQ(db.ErrorMessage(), "the database is not open");
    Database::Transaction t(db);
    EXPECT_FALSE(t.Active());
    EXPECT_FALSE(t.Commit());
}

}  // namespace
