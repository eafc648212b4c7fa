// Saved values as a launch meets them, through the driver: odd ones that would cost the player
// (a skin paid again, a negative bank, a skin worn that was never bought), and a save the game
// may read but not write.
#include "engine/core/Log.h"
#include "game/core/StaticChecks.h"
#include "game/services/ServiceOverlay.h"
#include "support/ScratchDir.h"
#include "support/game/HostSession.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using testing_support::HostSession;
using Json = nlohmann::json;

namespace {

// Plays the game through a HostSession on scratch save folders and checks what a launch makes of
// odd or unwritable saves. Scripts go in through RunToDump, and the tests compare the dump's
// StaticChecks, the values the running game holds, with its prefs, the values in the save.
// Launches that need a permission error return their complaints as text instead of asserting, so
// the same code can run in this process or in a child forked by WithoutRoot. There an empty string
// means a pass, and "SKIP" means root could not be given up.
bool Logged(const Json& dump, const std::string& text) {
    for (const Json& line : dump["log"]) {
        if (line.get<std::string>().find(text) != std::string::npos) return true;
    }
    return false;
}

// The script must end in a newline, or "dump" would run into its last command. A failed run is
// recorded but does not stop the caller, which gets the last dump, or an empty object if there was
// none.
Json RunToDump(HostSession& s, const std::string& script) {
    EXPECT_EQ(s.Run(script + "dump\n"), 0) << s.errors();
    std::vector<Json> dumps = s.TakeDumps();
    return dumps.empty() ? Json::object() : dumps.back();
}

// The list is captured by value because the hook runs after Prefs has returned. Level 2 goes with
// the HighestUnlockedLevel of 2 that the callers put in their lists.
std::function<void(app::Options&)> Prefs(std::vector<std::pair<std::string, int>> prefs) {
    return [prefs](app::Options& o) {
        o.prefs = prefs;
        o.level = 2;
    };
}

}  // namespace

TEST(SavedValuesPlayed, ANegativeBankIsShownAndBankedFromZero) {
    testsupport::ScratchDir dir;
    HostSession s(dir.path(), Prefs({{"totalCoins", -50}, {"HighestUnlockedLevel", 2}}));
    ASSERT_TRUE(s.started());
    Json launch = RunToDump(s, "wait 2\n");
    EXPECT_EQ(launch["StaticChecks"]["totalCoins"], 0);
    EXPECT_EQ(launch["texts"]["totalCoinsTxt"], "0");
    EXPECT_TRUE(engine::Debug::Contains("Saved value totalCoins=-50 is negative"));  // at start-up
    // Lose the level and replay: the bank starts from 0, not from -50.
    std::string script = "press PlayBtnFunc\nwait 1.5\n";
    for (int i = 0; i < 12; ++i) script += "key g\n";
    // Replay sits on the result screen, so the script waits 2 s after the last key before pressing
    // it.
    Json replayed = RunToDump(s, script + "wait 2\npress ReplayBtnFunc\nwait 1\n");
    // Coins picked up in the lost attempt may be banked, so the exact total is left open. A bank
    // still counted from -50 would show here: 4 coins would make it -46.
    EXPECT_GE(replayed["prefs"]["totalCoins"].get<int>(), 0);
    EXPECT_EQ(replayed["prefs"]["totalCoins"], replayed["StaticChecks"]["totalCoins"]);
    // The warning was already logged at start-up, so this looks only in the second dump's own log:
    // the replay must not meet a bad value again.
    EXPECT_FALSE(Logged(replayed, "Saved value totalCoins"));
}

TEST(SavedValuesPlayed, ASavedSkinThatWasNeverBoughtIsNotWorn) {
    testsupport::ScratchDir dir;
    // No isSkinsUnlocked3 entry is saved, which is what makes skin 3 unowned; the launch falls
    // back to skin 0.
    HostSession s(dir.path(), Prefs({{"currentSelectedSkin", 3}, {"HighestUnlockedLevel", 2}}));
    ASSERT_TRUE(s.started());
    Json launch = RunToDump(s, "wait 2\n");
    EXPECT_EQ(launch["StaticChecks"]["currentSelectedSkin"], 0);
    EXPECT_TRUE(engine::Debug::Contains("Saved value currentSelectedSkin=3 names a skin that is not unlocked"));
    EXPECT_EQ(launch["prefs"]["currentSelectedSkin"], 3);  // the save keeps what it had
}

TEST(SavedValuesPlayed, AnOddUnlockFlagIsAnOwnedSkinThatIsNotSoldAgain) {
    testsupport::ScratchDir dir;
    // The flag is neither 0 nor 1. The bank is filled so that paying for the skin again would show
    // as a total below 25000.
    HostSession s(dir.path(),
                  Prefs({{"isSkinsUnlocked2", 2}, {"currentSelectedSkin", 2}, {"totalCoins", 25000}, {"HighestUnlockedLevel", 2}}));
    ASSERT_TRUE(s.started());
    Json launch = RunToDump(s, "wait 2\n");
    EXPECT_EQ(launch["StaticChecks"]["currentSelectedSkin"], 2);  // worn from the start
    Json bought = RunToDump(s, "press SkinShowBtnFunc\nwait 0.5\npress SkinSelectBtnFunc 2\nwait 0.2\n");
    // The running total and the saved one are checked apart, so a charge that reached just one of
    // them still fails.
    EXPECT_EQ(bought["StaticChecks"]["totalCoins"], 25000);
    EXPECT_EQ(bought["prefs"]["totalCoins"], 25000);
    EXPECT_EQ(bought["StaticChecks"]["currentSelectedSkin"], 2);
    EXPECT_TRUE(Logged(bought, "isSkinsUnlocked2=2 is not 0 or 1; the skin counts as unlocked"));
}

namespace {

// A launch on a save that may be read but not written. Returns what went wrong, or "".
std::string ReadOnlyLaunch(const std::string& dataDir) {
    // No options hook is passed, so the 7 and 1234 expected below can come only from the save
    // already in the folder.
    HostSession s(dataDir);
    if (!s.started()) return "the game did not start";
    const Json d = RunToDump(s, "wait 2\n");
    // Complaints add up, so one run reports every mismatch. They travel as text because a gtest
    // failure recorded in a forked child would never reach the parent's results.
    std::string failure;
    if (d["StaticChecks"]["HighestUnlockedLevel"] != 7) failure += " HighestUnlockedLevel not read;";
    if (d["StaticChecks"]["currentLevel"] != 7) failure += " level 7 not opened;";
    if (d["StaticChecks"]["totalCoins"] != 1234) failure += " coins not read;";
    if (!engine::Debug::Contains("progress made in this run will NOT be saved")) failure += " no line saying nothing is saved;";
    if (d["notifications"]["toast"] != ServiceOverlay::kProgressNotSavedText) failure += " no toast for the player;";
    // A save that cannot be written must not be taken for a damaged one; both the log and the
    // folder's contents are checked for that.
    if (engine::Debug::Contains("set aside")) failure += " the save was set aside;";
    // With the error_code overload, a folder that cannot be opened does not throw here; the loop
    // then has no entries.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec)) {
        if (entry.path().string().find(".corrupt") != std::string::npos) failure += " a .corrupt file appeared;";
    }
    return failure;
}

// As root, permissions stop no write: the launch then runs in a child that gave root up.
std::string WithoutRoot(const std::string& ownedDir, const std::function<std::string()>& run) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    // The child starts as a copy of this process, so the objects that run captured and the files
    // already open are usable in it.
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        const std::string parent = std::filesystem::path(ownedDir).parent_path().string();
        // The order matters: chmod and chown still need root, and the group must go before the
        // user, since without root the process may no longer change its group. Mode 0711 lets the
        // new user pass through the parent folder to ownedDir without listing it.
        if (chmod(parent.c_str(), 0711) != 0 || chown(ownedDir.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 ||
            setuid(65534) != 0) {
            result = "SKIP";
        } else {
            result = run();
        }
        const ssize_t w = write(fds[1], result.data(), result.size());
        (void)w;
        // _exit leaves at once: the child neither returns into the test runner, nor runs
        // destructors of the parent's locals, nor flushes stdio buffers copied from the parent.
        _exit(0);
    }
    // The parent must drop its own write end, or the read loop below would never see end of file.
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    // The child is reaped only after the pipe is drained. The other way round, a child blocked on
    // a full pipe and a parent waiting for it would both hang.
    waitpid(pid, &status, 0);
    // False when a signal ended the child, as in a crash; whatever text it sent before that is
    // dropped.
    if (!WIFEXITED(status)) return "the child did not finish";
    return out;
}

}  // namespace

TEST(SavedValuesPlayed, AReadOnlySaveIsPlayedFromAndThePlayerIsToldNothingWillBeSaved) {
    struct Case {
        const char* name;
        mode_t folder;
    };
    // Mode 0500 stops new files in the folder as well, while 0700 leaves the database file's own
    // 0444 as the only obstacle.
    for (const Case& c : {Case{"read-only folder", 0500}, Case{"read-only file in a writable folder", 0700}}) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDir dir;
        {
            // The first session writes the save, and the block ends it before the permissions
            // change.
            HostSession first(dir.path(), [](app::Options& o) {
                o.prefs = {{"HighestUnlockedLevel", 7}, {"totalCoins", 1234}};
            });
            ASSERT_TRUE(first.started());
        }
        const std::string file = dir.file("brimvale.db");
        ASSERT_EQ(chmod(file.c_str(), 0444), 0);
        ASSERT_EQ(chmod(dir.path().c_str(), c.folder), 0);
        std::string failure;
        // Mode 0444 grants nobody writing, so access succeeds only where permissions do not bind,
        // as for root.
        if (access(file.c_str(), W_OK) == 0) {
            // Only the folder changes owner: its owner bits then apply to the child, and 0444 lets
            // the child read the file.
            failure = WithoutRoot(dir.path(), [&] { return ReadOnlyLaunch(dir.path()); });
            // The skip returns from the whole test, so the remaining case is not tried either.
            if (failure == "SKIP") GTEST_SKIP() << "running as root, and root could not be given up";
        } else {
            failure = ReadOnlyLaunch(dir.path());
        }
        EXPECT_EQ(failure, "");
    }
}

namespace {

// Runs `run` with stderr going to `file` (opened before any fork, so a child that gave root
// up may still write it); returns what was written.
std::string StderrOf(std::FILE* file, const std::function<void()>& run) {
    // Text still buffered is sent to the real stderr first, so it does not end up in the capture.
    std::fflush(stderr);
    const int saved = dup(2);
    // Swapping descriptor 2 itself also catches output that bypasses the C stream, and a forked
    // child inherits it.
    dup2(fileno(file), 2);
    run();
    // Flushed before the descriptor is put back, or the last lines would miss the file.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    // Descriptor 2 shared the file's offset, which now stands behind the last write; reading has
    // to start from the front.
    std::rewind(file);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) text.append(buf, n);
    return text;
}

// A launch on a data folder that cannot be made. Returns what went wrong, or "".
std::string UnmakeableFolderLaunch(const std::string& dataDir, const std::string& reason, std::FILE* errFile) {
    std::string failure;
    // The session lives and dies inside the lambda, so messages from its start to its end are
    // captured.
    const std::string err = StderrOf(errFile, [&] {
        HostSession s(dataDir);
        if (!s.started()) {
            failure = " the game did not start;";
            return;
        }
        const Json d = RunToDump(s, "wait 2\n");
        if (d["notifications"]["toast"] != ServiceOverlay::kProgressNotSavedText) failure += " no notice for the player;";
        // With no folder there is no save to read, so the game must open level 1.
        if (d["StaticChecks"]["currentLevel"] != 1) failure += " not a first launch;";
    });
    if (!engine::Debug::Contains("the data folder " + dataDir)) failure += " the log does not name the folder;";
    if (!engine::Debug::Contains(reason)) failure += " the log does not say why (" + reason + ");";
    if (engine::Debug::Contains("no data folder was given")) failure += " the log says no folder was given;";
    if (err.find("'" + dataDir + "' cannot be made (" + reason + ")") == std::string::npos ||
        err.find("will not be saved") == std::string::npos)
        failure += " stderr does not name the folder, the reason and the loss: " + err.substr(0, 400);
    return failure;
}

}  // namespace

TEST(SavedValuesPlayed, ADataFolderThatCannotBeMadeIsNamedWithWhyAndThePlayerIsToldNothingWillBeSaved) {
    testsupport::ScratchDir dir;
    { std::ofstream(dir.file("a-file")) << "not a folder"; }
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("locked")));
    ASSERT_EQ(chmod(dir.file("locked").c_str(), 0500), 0);
    struct Case {
        const char* name;
        std::string folder;
        const char* reason;
    };
    const Case cases[] = {
        {"a file where the folder should be", dir.file("a-file"), "Not a directory"},
        {"a folder below a file", dir.file("a-file/saves"), "Not a directory"},
        {"a folder inside one we may not write", dir.file("locked/saves"), "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string failure;
        std::FILE* err = std::tmpfile();
        ASSERT_NE(err, nullptr);
        // Only this case depends on permissions; a path through a plain file is refused to root
        // too.
        if (std::string(c.reason) == "Permission denied" && access(dir.file("locked").c_str(), W_OK) == 0) {
            // "locked" is handed to the child's user, whose owner bits 0500 still forbid creating
            // "saves" in it.
            failure = WithoutRoot(dir.file("locked"), [&] { return UnmakeableFolderLaunch(c.folder, c.reason, err); });
        } else {
            failure = UnmakeableFolderLaunch(c.folder, c.reason, err);
        }
        // Closed before the skip and the check, so neither way out leaves the file open.
        std::fclose(err);
        if (failure == "SKIP") GTEST_SKIP() << "running as root, and root could not be given up";
        EXPECT_EQ(failure, "");
    }
}
