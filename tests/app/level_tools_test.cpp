// The level tools are about level files: they never open or make a player's saved game, and
// what they print is about the levels alone.
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

// Runs `command` with every place a saved game could be found pointed into `home`; its exit
// status and everything it printed.
std::pair<int, std::string> RunWithHome(const std::string& home, const std::string& command) {
    const std::string full = "env HOME=" + home + " XDG_DATA_HOME=" + home + "/share BRIMVALE_DATA_DIR=" + home +
                             "/data " + command + " 2>&1";
    std::string out;
    FILE* p = ::popen(full.c_str(), "r");
    if (!p) return {-1, "cannot run " + full};
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = ::pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace

TEST(LevelTools, TheLevelCheckerTouchesNoSavedGameAndSpeaksOfLevelsOnly) {
    const std::string levels = std::string(BRIMVALE_SOURCE_DIR) + "/assets/levels";
    for (const std::string& target : {std::string(), levels + "/low_03.json"}) {
        SCOPED_TRACE(target.empty() ? "the levels folder" : target);
        testsupport::ScratchDir home;
        const auto [status, out] = RunWithHome(home.path(), std::string(BRIMVALE_LEVEL_CHECKER) + " " + target);
        EXPECT_EQ(status, 0) << out;
        std::istringstream lines(out);
        std::string line, last;
        while (std::getline(lines, line)) last = line;
        EXPECT_EQ(last.rfind("level_checker: ", 0), 0u) << out;
        EXPECT_NE(last.find(" 0 problems"), std::string::npos) << out;
        EXPECT_EQ(out.find("saved"), std::string::npos) << out;
        EXPECT_TRUE(std::filesystem::is_empty(home.path())) << "a saved game was made or looked for in " << home.path();
    }
}
