// The difficulty command line: who the bot plays as, and a table file that cannot be written
// refused before any level is played.
#include "app/CommandLine.h"
#include "app/DifficultyCommand.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Takes the arguments by value, since argv needs writable strings. The program name must go in
// before the pointers are taken, because inserting moves the strings.
app::ParseResult Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "brimvale");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return app::ParseCommandLine(int(argv.size()), argv.data());
}

TEST(DifficultyCommand, ThePlayerModelAndTheRunsAreReadAndCheckedAtTheCommandLine) {
    const app::ParseResult ok = Parse({"--autoplay", "--player", "naive", "--difficulty-report", "t.json", "--seeds", "5"});
    ASSERT_EQ(ok.error, "");
    EXPECT_EQ(ok.options.player, "naive");
    EXPECT_EQ(ok.options.difficultyReport, "t.json");
    EXPECT_EQ(ok.options.seeds, 5);
    // An unknown player, a count below one and an option without its value; the error has to name
    // the option at fault. The first entry spells out its type so that the braced list can be
    // deduced.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--player", "clever"},
                                                {"--seeds", "0"}, {"--difficulty-report"}}) {
        const app::ParseResult r = Parse(bad);
        EXPECT_FALSE(r.error.empty()) << bad.front();
        EXPECT_NE(r.error.find(bad.front()), std::string::npos) << r.error;
    }
}

TEST(DifficultyCommand, ATableThatCannotBeWrittenIsRefusedBeforeAnyLevelIsPlayed) {
    app::Options o;
    o.difficultyReport = "/nonexistent-folder/difficulty.json";
    int framesAsked = 0;
    std::ostringstream out;
    // The folder does not exist, so the table cannot be created. Exit code 2 with no frames
    // requested through the hook shows that the refusal comes before play.
    EXPECT_EQ(app::RunDifficultyCommand(o, [&](int n) { framesAsked += n; }, out), 2);
    EXPECT_EQ(framesAsked, 0);
    EXPECT_NE(out.str().find("cannot write"), std::string::npos) << out.str();
}

}  // namespace
