// A save that cannot be read, or a folder that cannot be written, never stops the game.
#include "engine/storage/Prefs.h"

#include "engine/core/Log.h"
#include "engine/storage/Database.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace engine;
using storagetest::ScratchDir;
namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    // Binary and truncating, so the file ends up holding exactly these bytes, NULs included, and
    // nothing of a longer file that was there before.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int CountLinesWith(uint64_t mark, std::string_view text) {
    int n = 0;
    // Each comparison adds 0 or 1, so a line counts once however often it holds the text. Lines
    // logged before mark are left out, which keeps earlier tests from disturbing the count.
    for (const std::string& line : Debug::LinesSince(mark)) n += line.find(text) != std::string::npos;
    return n;
}

// A real save with enough keys to span several pages, closed cleanly (log folded in).
void MakeValidSave(const std::string& dir) {
    // Prefs is one store for the whole process, so whatever an earlier step left open is closed
    // before this folder is opened.
    Prefs::Close();
    ASSERT_EQ(Prefs::Open(dir), PrefsStatus::Opened);
    for (int i = 0; i < 400; ++i) Prefs::SetInt("isSkinsUnlocked" + std::to_string(i), i);
    Prefs::Close();
}

// One way to spoil a save. apply gets the data folder and the path of the database file in it, and
// must leave a file there that is closed and that Prefs cannot use.
struct Damage {
    const char* name;
    std::function<void(const std::string& dir, const std::string& file)> apply;
};

// googletest prints a parameter through this operator; without it, a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Damage& d) { return os << d.name; }

// The cases fail at different depths: bytes or text that are no SQLite file, a real save with
// inner pages ruined, a real save cut short, and a sound database whose prefs table has other
// columns.
const Damage kDamages[] = {
    {"garbage_bytes",
     [](const std::string&, const std::string& file) {
         std::string bytes(8192, '\0');
         for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 131 + 7) & 0xff);
         WriteFile(file, bytes);
     }},
    {"text_file", [](const std::string&, const std::string& file) { WriteFile(file, "coins=5\nlevel=3\n"); }},
    {"damaged_pages",
     [](const std::string& dir, const std::string& file) {
         MakeValidSave(dir);
         std::string bytes = ReadFile(file);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Overwrites offsets 4096 to 12287. With 4096-byte pages these are the second and third,
         // so the header in the first stays valid and the damage shows only when the later pages
         // are read. The size check above keeps the loop inside the file.
         for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = char(0xA5);
         WriteFile(file, bytes);
     }},
    {"truncated",
     [](const std::string& dir, const std::string& file) {
         MakeValidSave(dir);
         std::string bytes = ReadFile(file);
         ASSERT_GT(bytes.size(), 2 * 4096u);
         // Keeps 4196 bytes: one whole 4096-byte page and 100 bytes of the next, fewer than the
         // header in the first page accounts for.
         WriteFile(file, bytes.substr(0, 4096 + 100));
     }},
    {"foreign_database",
     [](const std::string&, const std::string& file) {
         Database other;
         ASSERT_EQ(other.Open(file), DbStatus::Ok);
         ASSERT_TRUE(other.Execute("CREATE TABLE prefs (a, b, c); INSERT INTO prefs VALUES (1, 2, 3)"));
     }},
};

class PrefsDamagedSave : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override { Prefs::Close(); }
    void TearDown() override { Prefs::Close(); }
    ScratchDir dir;
};

TEST_P(PrefsDamagedSave, IsSetAsideAndPlayStartsFromDefaults) {
    const std::string file = dir.file("brimvale.db");
    GetParam().apply(dir.path(), file);
    // An ASSERT inside apply returns only from the lambda or helper it stands in, so the test has
    // to stop here itself if the damage could not be made.
    ASSERT_FALSE(HasFailure());
    // Read before Open, so that the comparison below also catches any change made to the file
    // while it was being examined.
    const std::string damaged = ReadFile(file);

    uint64_t mark = Debug::LastLineNumber();
    EXPECT_EQ(Prefs::Open(dir.path()), PrefsStatus::SetAside);
    const std::string aside = file + ".corrupt-1";
    EXPECT_EQ(Prefs::SetAsidePath(), aside);
    EXPECT_TRUE(ReadFile(aside) == damaged) << "the damaged file is kept as it was, for a look later";
    EXPECT_EQ(CountLinesWith(mark, "saved data was unreadable and was set aside as " + aside + "; starting from defaults"),
              1);

    EXPECT_TRUE(Prefs::IsPersistent());
    // The cases built on a real save stored 5 under this key, so getting the default shows that
    // nothing was carried over from the damaged file.
    EXPECT_EQ(Prefs::GetInt("isSkinsUnlocked5", 0), 0);
    EXPECT_EQ(Prefs::GetInt("musicOnOrOff", 1), 1);
    Prefs::SetInt("totalCoins", 12);
    Prefs::Close();
    // Opened rather than SetAside: the fresh save that replaced the damaged one is itself
    // readable, and the value set in it was kept.
    EXPECT_EQ(Prefs::Open(dir.path()), PrefsStatus::Opened);
    EXPECT_EQ(Prefs::GetInt("totalCoins", 0), 12);
}

// The last argument turns each name into part of the test's name, so the names in the table must
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PrefsDamagedSave, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsRecovery, EachSetAsideGetsItsOwnName) {
    ScratchDir dir;
    Prefs::Close();
    const std::string file = dir.file("brimvale.db");
    WriteFile(file, "first bad file");
    EXPECT_EQ(Prefs::Open(dir.path()), PrefsStatus::SetAside);
    Prefs::Close();
    // The first Open left a fresh save at this path. Overwriting it gives the second Open another
    // bad file while .corrupt-1 still exists, so the number has to move on to 2 instead of
    // replacing the first.
    WriteFile(file, "second bad file");
    EXPECT_EQ(Prefs::Open(dir.path()), PrefsStatus::SetAside);
    EXPECT_EQ(Prefs::SetAsidePath(), file + ".corrupt-2");
    EXPECT_TRUE(ReadFile(file + ".corrupt-1") == "first bad file");
    EXPECT_TRUE(ReadFile(file + ".corrupt-2") == "second bad file");
    Prefs::Close();
}

TEST(PrefsRecovery, AnEmptyFileIsANewSave) {
    ScratchDir dir;
    Prefs::Close();
    WriteFile(dir.file("brimvale.db"), "");
    EXPECT_EQ(Prefs::Open(dir.path()), PrefsStatus::Opened);
    EXPECT_TRUE(Prefs::SetAsidePath().empty());
    Prefs::Close();
}

// Returns what went wrong, or nothing. Runs in the test process or in a child without root.
std::string UnwritableScenario(const std::string& dataDir, const std::string& reportedDir, bool saveExists = false) {
    uint64_t mark = Debug::LastLineNumber();
    PrefsStatus st = Prefs::Open(dataDir);
    // Problems are returned as text and not raised with EXPECT, because this may run in a forked
    // child, where a googletest failure would be recorded only in the child's copy of the process.
    if (st != PrefsStatus::InMemory) return std::string("status was ") + PrefsStatusName(st);
    // Three writes, so that a report made for each failed save, and not once for the folder, would
    // push the count below above one.
    Prefs::SetInt("totalCoins", 5);
    Prefs::SetInt("totalCoins", 6);
    Prefs::SetInt("HighestUnlockedLevel", 2);
    if (Prefs::GetInt("totalCoins", 0) != 6) return "the value set was not read back";
    if (Prefs::IsPersistent()) return "claims to be persistent";
    int reports = CountLinesWith(mark, "cannot save in " + reportedDir);
    int total = int(Debug::LinesSince(mark).size());
    Prefs::Close();
    if (reports != 1 || total != 1) {
        return "expected one report line, got " + std::to_string(reports) + " of " + std::to_string(total);
    }
    std::error_code ec;
    if (!saveExists && fs::exists(reportedDir + "/brimvale.db", ec)) return "a file appeared in the unwritable folder";
    return {};
}

// As root, permissions do not stop writes; the scenario then runs in a child that gave root up.
std::string RunWithoutRoot(const std::string& ownedDir, const std::function<std::string()>& scenario) {
    // The child sends its result through this pipe: empty for success, SKIP when root could not be
    // given up, otherwise what went wrong.
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        // The scratch folders are root's and private: let the unprivileged child walk into them.
        std::string parent = fs::path(ownedDir).parent_path().string();
        // Mode 0711 lets others pass through the parent without listing it, and the chown makes
        // the child the owner of the folder, so the owner bits of its mode apply. The group is
        // changed before the user, since after setuid the process would no longer have the right
        // to change it.
        if (chmod(parent.c_str(), 0711) != 0 || chown(ownedDir.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 ||
            setuid(65534) != 0) {
            result = "SKIP";
        } else {
            result = scenario();
        }
        ssize_t w = write(fds[1], result.data(), result.size());
        (void)w;
        // Leaves at once, without running exit handlers or flushing stdio buffers copied from the
        // parent, and keeps the child from going on with the remaining tests.
        _exit(0);
    }
    // The parent must drop its own write end first: the read loop ends only when no process holds
    // one open.
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that crashed may have written nothing, and an empty result would otherwise pass for
    // success.
    if (!WIFEXITED(status)) return "the child did not finish";
    return out;
}

TEST(PrefsRecovery, UnwritableFolderIsReportedOnceAndPlayGoesOnInMemory) {
    ScratchDir dir;
    Prefs::Close();
    std::string locked = dir.file("locked");
    ASSERT_TRUE(fs::create_directory(locked));
    ASSERT_EQ(chmod(locked.c_str(), 0500), 0);
    std::string failure;
    // Root passes this check in spite of mode 0500, which is the sign that the scenario needs a
    // child without root to mean anything.
    if (access(locked.c_str(), W_OK) == 0) {
        failure = RunWithoutRoot(locked, [&] { return UnwritableScenario(locked, locked); });
        if (failure == "SKIP") GTEST_SKIP() << "running as root, and root could not be given up";
    } else {
        failure = UnwritableScenario(locked, locked);
    }
    EXPECT_EQ(failure, "");
}

TEST(PrefsRecovery, FolderBehindAFileIsReportedOnce) {
    // A path through a regular file cannot be made a folder, whoever we are.
    ScratchDir dir;
    Prefs::Close();
    WriteFile(dir.file("blocker"), "x");
    std::string dataDir = dir.file("blocker/saves");
    EXPECT_EQ(UnwritableScenario(dataDir, dataDir), "");
}

// What a write-protected save must give: its values, play going on in memory, one clear line
// that nothing will be saved, and the file exactly as it was (never moved aside as corrupt).
std::string ReadOnlySaveScenario(const std::string& dataDir, const std::string& bytesBefore) {
    uint64_t mark = Debug::LastLineNumber();
    PrefsStatus st = Prefs::Open(dataDir);
    if (st != PrefsStatus::ReadOnly) return std::string("status was ") + PrefsStatusName(st);
    if (Prefs::GetInt("HighestUnlockedLevel", 0) != 7) return "HighestUnlockedLevel was not read";
    if (Prefs::GetInt("totalCoins", 0) != 1234) return "totalCoins was not read";
    if (Prefs::GetInt("isSkinsUnlocked300", 0) != 300) return "the later pages were not read";
    // Differs from the 1234 in the file, so the caller can reopen the save afterwards and tell
    // that this value stayed in memory.
    Prefs::SetInt("totalCoins", 2000);
    if (Prefs::GetInt("totalCoins", 0) != 2000) return "a value set in play was not kept for the run";
    if (Prefs::IsPersistent()) return "claims to be persistent";
    if (!Prefs::SavingUnavailable()) return "does not say that saving is unavailable";
    const int told = CountLinesWith(mark, "can be read but not written");
    const int saysNotSaved = CountLinesWith(mark, "will NOT be saved");
    const int setAside = CountLinesWith(mark, "set aside");
    Prefs::Close();
    if (told != 1 || saysNotSaved != 1) return "expected one line saying progress will not be saved";
    if (setAside != 0) return "the save was set aside";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
        if (entry.path().string().find(".corrupt") != std::string::npos) return "a .corrupt file appeared";
    }
    // Compared after Close, so that anything written while closing would show as well.
    if (ReadFile(dataDir + "/brimvale.db") != bytesBefore) return "the save file was changed";
    return {};
}

TEST(PrefsRecovery, AWriteProtectedSaveIsReadAndNeverSetAside) {
    struct Case {
        const char* name;
        mode_t folder;
    };
    // With 0500 nothing in the folder can be created or renamed. With 0700 only the file is
    // protected and the folder would allow a rename, so there it is up to Prefs to leave the save
    // in place.
    const Case cases[] = {
        {"read-only folder", 0500},
        {"read-only file in a writable folder", 0700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        Prefs::Close();
        ASSERT_EQ(Prefs::Open(dir.path()), PrefsStatus::Opened);
        for (int i = 0; i < 400; ++i) Prefs::SetInt("isSkinsUnlocked" + std::to_string(i), i);
        Prefs::SetInt("HighestUnlockedLevel", 7);
        Prefs::SetInt("totalCoins", 1234);
        Prefs::Close();
        const std::string file = dir.file("brimvale.db");
        const std::string bytes = ReadFile(file);
        ASSERT_EQ(chmod(file.c_str(), 0444), 0);
        ASSERT_EQ(chmod(dir.path().c_str(), c.folder), 0);
        std::string failure;
        if (access(file.c_str(), W_OK) == 0) {
            failure = RunWithoutRoot(dir.path(), [&] { return ReadOnlySaveScenario(dir.path(), bytes); });
            if (failure == "SKIP") GTEST_SKIP() << "running as root, and root could not be given up";
        } else {
            failure = ReadOnlySaveScenario(dir.path(), bytes);
        }
        EXPECT_EQ(failure, "");
        // Writable again: the save is the one from before, untouched by the read-only run.
        ASSERT_EQ(chmod(dir.path().c_str(), 0700), 0);
        // Without write permission the next Open would answer ReadOnly again; with it, the values
        // must come from the file, so 1234 shows that the 2000 set during the run never reached
        // it.
        ASSERT_EQ(chmod(file.c_str(), 0600), 0);
        EXPECT_EQ(Prefs::Open(dir.path()), PrefsStatus::Opened);
        EXPECT_EQ(Prefs::GetInt("totalCoins", 0), 1234);
        EXPECT_EQ(Prefs::GetInt("isSkinsUnlocked7", 0), 7);
        Prefs::Close();
    }
}

// A file we may not even read, in a folder we may change, is still moved aside (nothing is
// lost: it keeps its bytes under the new name) so that a fresh save can start.
TEST(PrefsRecovery, AnUnreadableSaveInAWritableFolderIsSetAside) {
    ScratchDir dir;
    MakeValidSave(dir.path());
    const std::string file = dir.file("brimvale.db");
    ASSERT_EQ(chmod(file.c_str(), 0200), 0);
    auto scenario = [&]() -> std::string {
        const PrefsStatus st = Prefs::Open(dir.path());
        // Taken before Close, while the session that moved the file is still the current one.
        const bool movedAside = !Prefs::SetAsidePath().empty();
        Prefs::Close();
        if (st != PrefsStatus::SetAside) return std::string("status was ") + PrefsStatusName(st);
        return movedAside ? std::string() : std::string("no set-aside path");
    };
    std::string failure;
    if (access(file.c_str(), R_OK) == 0) {
        // Only the folder changes owner; the file stays root's with mode 0200. The child therefore
        // cannot read it, but as owner of the folder it can rename it, which is just the case
        // wanted.
        failure = RunWithoutRoot(dir.path(), scenario);
        if (failure == "SKIP") GTEST_SKIP() << "running as root, and root could not be given up";
    } else {
        failure = scenario();
    }
    EXPECT_EQ(failure, "");
}

}  // namespace
