/*
 * Checks the order in which the data folder is chosen: an override, then BRIMVALE_DATA_DIR, then
 * the per-user folder under XDG_DATA_HOME. The tests point these sources at different paths inside
 * a scratch folder, so the folder that appears on disk shows which source was used. The last test
 * covers a path that cannot be created.
 */
#include "engine/storage/DataDir.h"

#include "engine/core/Log.h"

#include "ScratchDir.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

using namespace engine;
using storagetest::ScratchDir;
using testsupport::ScopedEnv;
namespace fs = std::filesystem;

namespace {

class DataDirTest : public ::testing::Test {
protected:
    // The override is static state that outlasts a test, so it is cleared before the next one
    // resolves.
    void TearDown() override { DataDir::ClearOverride(); }
    ScratchDir dir;
};

TEST_F(DataDirTest, OverrideWinsOverEnvironment) {
    ScopedEnv env("BRIMVALE_DATA_DIR", dir.file("from-env").c_str());
    DataDir::SetOverride(dir.file("from-flag"));
    EXPECT_EQ(DataDir::Resolve(), dir.file("from-flag"));
    EXPECT_TRUE(fs::is_directory(dir.file("from-flag")));
    EXPECT_FALSE(fs::exists(dir.file("from-env")));
}

TEST_F(DataDirTest, EnvironmentWinsOverThePlatformFolder) {
    ScopedEnv env("BRIMVALE_DATA_DIR", dir.file("from-env/deeper").c_str());
    ScopedEnv xdg("XDG_DATA_HOME", dir.file("xdg").c_str());
    EXPECT_EQ(DataDir::Resolve(), dir.file("from-env/deeper"));
    EXPECT_TRUE(fs::is_directory(dir.file("from-env/deeper")));
    EXPECT_FALSE(fs::exists(dir.file("xdg")));
}

TEST_F(DataDirTest, FallsBackToThePerUserFolder) {
    ScopedEnv env("BRIMVALE_DATA_DIR", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", dir.file("xdg").c_str());
    std::string resolved = DataDir::Resolve();
    // Compared as paths, so a doubled separator would not matter, though the trailing slash still
    // does.
    EXPECT_EQ(fs::path(resolved), fs::path(dir.file("xdg/Brimvale/Brimvale/")));
    EXPECT_TRUE(fs::is_directory(resolved));
}

TEST_F(DataDirTest, EmptyOverrideAndEmptyEnvironmentAreIgnored) {
    ScopedEnv env("BRIMVALE_DATA_DIR", "");
    ScopedEnv xdg("XDG_DATA_HOME", dir.file("xdg").c_str());
    DataDir::SetOverride("");
    EXPECT_EQ(fs::path(DataDir::Resolve()), fs::path(dir.file("xdg/Brimvale/Brimvale/")));
}

TEST_F(DataDirTest, AFolderThatCannotBeMadeGivesNothingAndSaysWhy) {
    { std::ofstream(dir.file("blocker")) << "x"; }
    // blocker is a plain file, so no folder can be made beneath it.
    DataDir::SetOverride(dir.file("blocker/saves"));
    // Marked just before Resolve, so the single line expected below is its own.
    uint64_t mark = Debug::LastLineNumber();
    EXPECT_EQ(DataDir::Resolve(), "");
    auto lines = Debug::LinesSince(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(dir.file("blocker/saves")), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("--data-dir"), std::string::npos) << lines[0];
}

}  // namespace
