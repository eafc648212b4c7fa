// The shipped set against its difficulty goals, played by the sensible and naive players on
// every level (the whole game, headless, 30 frames a second, three runs each with its own seed;
// the same table for all three players comes from brimvale --difficulty-report). Each level is a test of its own, so
// the runner plays them side by side; what each level must give is the goals split by level:
//   - the naive player wins at the first attempt 8 of levels 1-10 and half of 11-20 (the
//     levels below that he wins in every measured run);
//   - the sensible player wins at the first attempt 19 of 1-20, and every level of the set
//     within three attempts but the few listed (at most 5 of 50).
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/storage/Prefs.h"
#include "game/bot/Autoplay.h"
#include "game/levels/LevelLibrary.h"
#include "support/ScratchDir.h"
#include "support/game/HostedGameTest.h"
#include "support/game/GameplayFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

constexpr int kLevels = 50;
const std::set<int> kNaiveWinsFirstTry = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 15, 16, 19};
const std::set<int> kSensibleMayLoseFirstTry = {15};  // at most one of 1-20
const std::set<int> kSensibleMayNotFinish = {36};  // at most five

class PlayerModels : public testsupport::HostedGameTest<::testing::TestWithParam<int>> {
};

TEST(PlayerModelsGoals, TheAllowancesStayWithinTheGoals) {
    int naiveLow = 0, naiveHigh = 0;
    for (int l : kNaiveWinsFirstTry) (l <= 10 ? naiveLow : naiveHigh) += l <= 20 ? 1 : 0;
    EXPECT_GE(naiveLow, 8);
    EXPECT_GE(naiveHigh, 5);
    EXPECT_LE(kSensibleMayLoseFirstTry.size(), 1u);
    EXPECT_LE(kSensibleMayNotFinish.size(), 5u);
}

TEST_P(PlayerModels, PlayTheLevelAsTheGoalsSay) {
    const int level = GetParam();
    app::Options o = Headless(11);
    o.level = level;
    o.prefs = {{"HighestUnlockedLevel", level}};
    host = std::make_unique<app::GameHost>(o);
    ASSERT_TRUE(host->Start());
    if (level > testsupport::ShippedLevelCount()) GTEST_SKIP() << "the level set is smaller";
    const game::bot::AdvanceFrames advance = [this](int n) { host->AdvanceFrames(n); };

    // Each player a few times (each run its own seed); a player "wins" a level as the report
    // counts it: in at least half of the runs.
    constexpr int kSeeds = 3;
    int sensibleFirst = 0, sensibleWithin = 0, naiveFirst = 0;
    std::string error, seen;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        ASSERT_EQ(game::bot::GoToLevel(level, advance), "");
        const auto sensible = game::bot::PlayLevel(advance, game::bot::PlayerModel::Sensible, seed, error);
        ASSERT_EQ(error, "");
        ASSERT_FALSE(sensible.empty());
        const bool won = sensible.back().outcome == "completed";
        sensibleWithin += won;
        sensibleFirst += won && sensible.size() == 1;
        for (const auto& r : sensible) seen += "sensible: " + game::bot::FormatAttempt(r) + "\n";
        if (!kNaiveWinsFirstTry.count(level)) continue;  // his goals are over these levels
        ASSERT_EQ(game::bot::GoToLevel(level, advance), "");
        const auto naive = game::bot::PlayLevel(advance, game::bot::PlayerModel::Naive, seed, error, 1);
        ASSERT_EQ(error, "");
        ASSERT_EQ(naive.size(), 1u);
        naiveFirst += naive.front().outcome == "completed";
        seen += "naive: " + game::bot::FormatAttempt(naive.front()) + "\n";
    }
    if (!kSensibleMayNotFinish.count(level)) {
        EXPECT_GE(2 * sensibleWithin, kSeeds) << seen;
    }
    if (level <= 20 && !kSensibleMayLoseFirstTry.count(level)) {
        EXPECT_GE(2 * sensibleFirst, kSeeds) << seen;
    }
    if (kNaiveWinsFirstTry.count(level)) {
        EXPECT_GE(2 * naiveFirst, kSeeds) << seen;
    }
    std::printf("level %d: sensible %d/%d first, %d/%d within three; naive %d/%d first\n", level, sensibleFirst, kSeeds,
                sensibleWithin, kSeeds, naiveFirst, kNaiveWinsFirstTry.count(level) ? kSeeds : 0);
}

INSTANTIATE_TEST_SUITE_P(LevelSet, PlayerModels, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "level" + std::to_string(info.param); });

}  // namespace
