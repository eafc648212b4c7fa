// The demo and the bot play a game of their own: without a data folder they play in a fresh
// one and say where, and the player's saved game stays exactly as it was.
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/storage/Prefs.h"
#include "support/ScopedEnv.h"
#include "support/ScratchDir.h"
#include "support/game/GameplayFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Read in binary so that comparing two results compares exact bytes. A file that cannot be opened
// gives "".
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The fresh folder the run named on its first line, or "".
std::string NamedFolder(const std::string& out) {
    // The path is taken as everything between the marker and the next space, so this works for
    // folders without a space in their path.
    const std::string marker = "playing in a fresh data folder, ";
    const size_t at = out.find(marker);
    if (at == std::string::npos) return "";
    const size_t end = out.find(' ', at + marker.size());
    return out.substr(at + marker.size(), end - at - marker.size());
}

// `dir` is declared first because the environment overrides below build their paths from it.
// Members are destroyed in reverse order, so the overrides go before the folder does.
struct OwnGame : ::testing::Test {
    testsupport::ScratchDir dir;
    testsupport::ScopedEnv noDataDir{"BRIMVALE_DATA_DIR", nullptr};
    testsupport::ScopedEnv home{"XDG_DATA_HOME", dir.file("home").c_str()};
    testsupport::ScopedEnv tmp{"TMPDIR", dir.file("tmp").c_str()};
    std::string playerSave;  // the per-user save, as a player left it
    std::string playerBytes;

    // The save is closed before its bytes are read, so `playerBytes` holds the finished file. The
    // values, level 4 and 1818 coins, differ from what a new game that won level 1 would hold.
    void SetUp() override {
        fs::create_directories(dir.file("tmp"));
        const std::string folder = dir.file("home/Brimvale/Brimvale");
        ASSERT_EQ(engine::Prefs::Open(folder), engine::PrefsStatus::Opened);
        engine::Prefs::SetInt("HighestUnlockedLevel", 4);
        engine::Prefs::SetInt("totalCoins", 1818);
        engine::Prefs::Close();
        playerSave = folder + "/brimvale.db";
        playerBytes = Bytes(playerSave);
        testing_support::GameplayFixture::ResetGlobals();
    }
};

}  // namespace

TEST_F(OwnGame, TheBotPlaysInAFreshFolderItNamesAndLeavesThePlayersSaveAlone) {
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.levelsFrom = o.levelsTo = 1;
    o.seed = 3;
    ::testing::internal::CaptureStdout();
    int rc = -1;
    {
        app::GameHost host(o);
        ASSERT_TRUE(host.Start());
        rc = host.Run();
    }
    // Closed once the host is gone, so that the bot's own folder can be opened below.
    engine::Prefs::Close();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0) << out;
    const std::string fresh = NamedFolder(out);
    ASSERT_NE(fresh, "") << out;
    EXPECT_EQ(fs::path(fresh).parent_path(), fs::path(dir.file("tmp"))) << fresh;

    // The bot's level 1 went into its own save, and the player's is byte for byte as it was.
    ASSERT_EQ(engine::Prefs::Open(fresh), engine::PrefsStatus::Opened);
    // Winning level 1 unlocks level 2. The default 0 would show a missing value, and a 4 or more
    // would show that the bot had picked up the player's save.
    EXPECT_EQ(engine::Prefs::GetInt("HighestUnlockedLevel", 0), 2) << "the bot started from level 1 and won it";
    engine::Prefs::Close();
    EXPECT_EQ(Bytes(playerSave), playerBytes);
}

// Both cases run the same demo for two frames and differ in `dataDir` alone; neither may change
// the player's file.
TEST_F(OwnGame, TheDemoStartsFromAFreshFolderAndAGivenFolderIsUsedAsItIs) {
    struct Case {
        const char* what;
        bool giveFolder;
    };
    for (const Case c : {Case{"no folder given", false}, Case{"--data-dir given", true}}) {
        SCOPED_TRACE(c.what);
        testing_support::GameplayFixture::ResetGlobals();
        app::Options o;
        o.headless = true;
        o.demoDir = dir.file("shots");
        if (c.giveFolder) o.dataDir = dir.file("given");
        ::testing::internal::CaptureStdout();
        {
            app::GameHost host(o);
            ASSERT_TRUE(host.Start());
            host.AdvanceFrames(2);
            // Asked while the host is still running and the save is open, before the `Close`
            // below.
            const std::string file = engine::Prefs::FilePath();
            // A given folder holds the save directly, so it is the file's parent. A fresh folder
            // is made inside TMPDIR, so TMPDIR is two steps up from the file.
            if (c.giveFolder) EXPECT_EQ(fs::path(file).parent_path(), fs::path(dir.file("given")));
            else EXPECT_EQ(fs::path(file).parent_path().parent_path(), fs::path(dir.file("tmp"))) << file;
        }
        engine::Prefs::Close();
        const std::string out = ::testing::internal::GetCapturedStdout();
        // The fresh-folder message must appear exactly when no folder was given.
        EXPECT_EQ(NamedFolder(out).empty(), c.giveFolder) << out;
        EXPECT_EQ(Bytes(playerSave), playerBytes);
    }
}
