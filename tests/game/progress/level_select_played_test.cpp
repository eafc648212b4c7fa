// The level select as a player uses it: the whole game headless, the list scrolled by a
// finger's drag or the mouse wheel, a level chosen by a tap on its button.
#include "game/levels/LevelLibrary.h"
#include "support/ScratchDir.h"
#include "support/game/DumpQueries.h"
#include "support/game/HostSession.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::HostSession;
using testing_support::RunToDump;
using testing_support::Shows;
using Json = nlohmann::json;

// Every level of the set has its button; the last one is out of sight until the list is
// scrolled down to it, then a tap on it plays it.
TEST(LevelSelectPlayed, TheLastLevelIsChosenByScrollingDownAndTappingIt) {
    const game::content::LevelLibrary& set = game::content::Levels();
    const int last = int(set.low.size() + set.medium.size());
    ASSERT_GE(last, 50);
    const std::string pressLast = "press LevelSelectBtnFunc " + std::to_string(last) + "\nwait 1\n";

    struct Way {
        const char* name;
        const char* scroll;
    };
    const Way ways[] = {
        {"drag", "drag 360 200 360 1000 0.3\ndrag 360 200 360 1000 0.3\ndrag 360 200 360 1000 0.3\nwait 1\n"},
        {"wheel", "wheel -40 360 640\nwait 1\n"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        testsupport::ScratchDir dir;
        HostSession s(dir.path(), [&](app::Options& o) {
            o.prefs = {{"HighestUnlockedLevel", last}};
            o.level = 2;
        });
        ASSERT_TRUE(s.started());

        Json unscrolled = RunToDump(s, "wait 2\npress LevelsShowBtnFunc\nframes 2\n" + pressLast);
        ASSERT_TRUE(Shows(unscrolled, "levelsMenuParent")) << "a tap below the list's edge reached a hidden button";
        EXPECT_EQ(unscrolled["StaticChecks"]["currentLevel"], 2);

        Json chosen = RunToDump(s, std::string(way.scroll) + pressLast + "wait 2\n");
        EXPECT_EQ(chosen["StaticChecks"]["currentLevel"], last);
        EXPECT_FALSE(Shows(chosen, "levelsMenuParent"));
    }
}
