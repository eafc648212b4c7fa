// The bot finishes every level of both bands, each as a test of its own (so a failure names
// its level, and the runner can play levels side by side): the whole game, headless, from a
// fresh data folder, at 30 frames a second on the virtual clock. Level numbers past the first
// band play the second band's templates in turn, so levels 1 .. low + medium cover them all.
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/storage/Prefs.h"
#include "game/bot/Autoplay.h"
#include "game/content/Content.h"
#include "game/levels/LevelLibrary.h"
#include "engine/core/World.h"
#include "support/ScratchDir.h"
#include "support/game/HostedGameTest.h"
#include "support/game/GameplayFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

// Both bands as the game ships them hold 20 + 30 templates. A level number beyond a smaller set
// is skipped; a bigger set fails TheSuiteCoversTheWholeSet until this is raised.
constexpr int kMostLevels = 50;

class EveryLevel : public testsupport::HostedGameTest<::testing::TestWithParam<int>> {
};

}  // namespace

TEST_P(EveryLevel, TheBotFinishesIt) {
    const int level = GetParam();
    app::Options o = Headless(11);
    o.level = level;
    o.prefs = {{"HighestUnlockedLevel", level}};
    host = std::make_unique<app::GameHost>(o);
    ASSERT_TRUE(host->Start());
    const int count = testsupport::ShippedLevelCount();
    if (level > count) GTEST_SKIP() << "the level set has " << count << " templates";

    std::ostringstream out;
    const int rc = game::bot::RunAutoplay(level, level, [this](int n) { host->AdvanceFrames(n); }, out);
    EXPECT_EQ(rc, 0) << out.str();
    EXPECT_NE(out.str().find("level " + std::to_string(level) + ": completed"), std::string::npos) << out.str();
}

// Levels the bot once lost only on a fast phone, where its timing against a gunman's slow shot
// or a sweeping wall's rhythm came out differently: it finishes them at the first attempt.
struct FastPhoneRun {
    int level;
    double fps;
};

class AtHighFrameRates : public testsupport::HostedGameTest<::testing::TestWithParam<FastPhoneRun>> {
};

TEST_P(AtHighFrameRates, TheBotFinishesItAtTheFirstAttempt) {
    const FastPhoneRun& r = GetParam();
    app::Options o = Headless(1, r.fps);
    // As the command line's bot run does: from the saved game's start, the bot moving on to the level.
    o.prefs = {{"HighestUnlockedLevel", 50}};
    host = std::make_unique<app::GameHost>(o);
    ASSERT_TRUE(host->Start());
    if (r.level > testsupport::ShippedLevelCount()) GTEST_SKIP() << "the level set is smaller";

    std::ostringstream out;
    const int rc = game::bot::RunAutoplay(r.level, r.level, [this](int n) { host->AdvanceFrames(n); }, out);
    EXPECT_EQ(rc, 0) << out.str();
    EXPECT_NE(out.str().find("0 retries"), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(GunmenAndSweepers, AtHighFrameRates,
                         ::testing::Values(FastPhoneRun{44, 90}, FastPhoneRun{44, 120}, FastPhoneRun{47, 90},
                                           FastPhoneRun{47, 120}, FastPhoneRun{24, 90}),
                         [](const ::testing::TestParamInfo<FastPhoneRun>& info) {
                             return "level" + std::to_string(info.param.level) + "_" +
                                    std::to_string(int(info.param.fps)) + "fps";
                         });

TEST(EveryLevelCount, TheSuiteCoversTheWholeSet) {
    engine::World world;
    game::content::RegisterGameContent();
    const game::content::LevelLibrary lib = game::content::LoadLevelFolder(game::content::LevelsFolder());
    EXPECT_LE(int(lib.low.size() + lib.medium.size()), kMostLevels) << "raise kMostLevels to play every level";
}

INSTANTIATE_TEST_SUITE_P(LevelSet, EveryLevel, ::testing::Range(1, kMostLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "level" + std::to_string(info.param); });
