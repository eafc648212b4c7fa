// Which file a level number plays: said once in the log for --level, and in --help for the
// whole set; the file named is the one the game places.
#include "engine/core/Log.h"
#include "game/levels/LevelLibrary.h"
#include "game/levels/LevelNumbering.h"
#include "support/ScratchDir.h"
#include "support/game/HostSession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using testing_support::HostSession;

// Each number runs in its own scratch folder and headless session. The expected file does not come
// from the numbering code: the dump gives the band and index the game really placed, and that
// entry's file is then held against both `EntryForLevel` and the log line.
TEST(LevelNumber, TheLogNamesTheFileALevelNumberPlaysAndTheGamePlacesIt) {
    const game::content::LevelLibrary& levels = game::content::Levels();
    const int size = int(levels.low.size() + levels.medium.size());
    ASSERT_GT(levels.medium.size(), 1u);
    // Three places relative to the set: inside it, exactly its last number, and past it. With 10
    // files these are 3, 10 and 17, and the "go round" line is expected for 17 alone, since 10 is
    // not greater than 10.
    for (int number : {3, size, size + 7}) {
        SCOPED_TRACE(number);
        testsupport::ScratchDir dir;
        HostSession s(dir.path(), [&](app::Options& o) { o.level = number; });
        ASSERT_TRUE(s.started());
        ASSERT_EQ(s.Run("wait 2\ndump\n"), 0) << s.errors();
        const nlohmann::json level = s.TakeDumps().back()["level"];
        const auto& band = level["band"] == "low" ? levels.low : levels.medium;
        const std::string placed = band.at(level["index"].get<size_t>()).file;
        EXPECT_EQ(game::content::EntryForLevel(levels, number)->file, placed);
        EXPECT_TRUE(engine::Debug::Contains("--level: level " + std::to_string(number) + " plays " + placed));
        // Past the set, the line says which earlier level plays the same file.
        EXPECT_EQ(engine::Debug::Contains("past them the numbers go round"), number > size);
    }
}

TEST(LevelNumber, HelpSaysWhichFilesTheNumbersPlay) {
    std::FILE* p = popen((std::string(BRIMVALE_GAME_BINARY) + " --help").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string help;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) help.append(buf, n);
    // `pclose` gives the raw wait status, which is 0 when the program exited normally with code 0.
    EXPECT_EQ(pclose(p), 0);
    const game::content::LevelLibrary& levels = game::content::Levels();
    const int size = int(levels.low.size() + levels.medium.size());
    // `size + 1` is the first number outside the set, so this line has to show where the numbering
    // starts again.
    const std::string past = "level " + std::to_string(size + 1) + " (past the set) plays " +
                             game::content::EntryForLevel(levels, size + 1)->file;
    EXPECT_NE(help.find(past), std::string::npos) << help;
    EXPECT_NE(help.find("levels 1-" + std::to_string(levels.low.size()) + " play " + levels.low.front().file), std::string::npos);
}
