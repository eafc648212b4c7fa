// The bot against every hazard fixture (tests/fixtures/hazards), as a person plays them: it
// kicks the guards in its way, faces the shooters and the boss with the fire control, goes
// round a melee enemy and a sweeping wall (or waits for the wall to swing away), takes the
// ferry over the water (waiting at the landing, tapping it aboard when it is in) and the
// turning bridge (crossing while it is lined up), lets a stray shot still crawling across the
// way pass before walking on, waits for a red gate in front of it (never behind it, where the
// leaves swing), and comes through at the frame rates and seeds a player's phone would give it.
#include "support/game/HazardGame.h"

#include "game/bot/Autoplay.h"

#include <gtest/gtest.h>

namespace {

struct FixtureRun {
    const char* fixture;
    double fps;
    uint64_t seed;
};

class BotOnFixture : public ::testing::TestWithParam<FixtureRun> {};

TEST_P(BotOnFixture, FinishesTheLevel) {
    const FixtureRun& r = GetParam();
    testing_support::HazardGame g(r.fixture, r.fps, r.seed);
    ASSERT_TRUE(g.started());
    game::bot::AttemptResult result;
    ASSERT_EQ(game::bot::RunAttempt([&](int n) { g.Frames(n); }, 120.0, result), "");
    EXPECT_EQ(result.outcome, "completed") << game::bot::FormatAttempt(result);
}

std::string Name(const ::testing::TestParamInfo<FixtureRun>& info) {
    return std::string(info.param.fixture) + "_" + std::to_string(int(info.param.fps)) + "fps_seed" +
           std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(EveryFixture, BotOnFixture,
                         ::testing::Values(FixtureRun{"guard", 60, 7}, FixtureRun{"boss", 60, 7}, FixtureRun{"shooter", 60, 7},
                                           FixtureRun{"crowd", 60, 7}, FixtureRun{"paths", 60, 7}, FixtureRun{"offmesh", 60, 7},
                                           FixtureRun{"sweeper", 60, 7}, FixtureRun{"ferry", 60, 7},
                                           FixtureRun{"bridge", 60, 7}, FixtureRun{"crossfire", 60, 7},
                                           FixtureRun{"gatewall", 60, 7}),
                         Name);

INSTANTIATE_TEST_SUITE_P(FrameRatesAndSeeds, BotOnFixture,
                         ::testing::Values(FixtureRun{"boss", 30, 3}, FixtureRun{"boss", 120, 11}, FixtureRun{"shooter", 30, 11},
                                           FixtureRun{"shooter", 120, 3}, FixtureRun{"guard", 30, 11}, FixtureRun{"guard", 120, 3},
                                           FixtureRun{"offmesh", 30, 3}, FixtureRun{"offmesh", 120, 11},
                                           FixtureRun{"sweeper", 30, 11}, FixtureRun{"sweeper", 120, 3},
                                           FixtureRun{"ferry", 30, 11}, FixtureRun{"ferry", 120, 3},
                                           FixtureRun{"bridge", 30, 11}, FixtureRun{"bridge", 120, 3},
                                           FixtureRun{"crossfire", 30, 11}, FixtureRun{"crossfire", 90, 3},
                                           FixtureRun{"crossfire", 120, 11}, FixtureRun{"gatewall", 30, 11},
                                           FixtureRun{"gatewall", 120, 3}),
                         Name);

// The sensible player (a person's reaction time, a look twice a second) on the fixtures whose
// obstacles he must wait for: he gets through at the first attempt.
class SensibleOnFixture : public ::testing::TestWithParam<FixtureRun> {};

TEST_P(SensibleOnFixture, FinishesAtTheFirstAttempt) {
    const FixtureRun& r = GetParam();
    testing_support::HazardGame g(r.fixture, r.fps, r.seed);
    ASSERT_TRUE(g.started());
    std::string error;
    const auto attempts = game::bot::PlayLevel([&](int n) { g.Frames(n); }, game::bot::PlayerModel::Sensible,
                                               unsigned(r.seed), error, 1);
    ASSERT_EQ(error, "");
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts.front().outcome, "completed") << game::bot::FormatAttempt(attempts.front());
}

INSTANTIATE_TEST_SUITE_P(GatesToWaitFor, SensibleOnFixture,
                         ::testing::Values(FixtureRun{"gatewall", 30, 1}, FixtureRun{"gatewall", 30, 2},
                                           FixtureRun{"gatewall", 60, 3}, FixtureRun{"gatewall", 120, 5}),
                         Name);

}  // namespace
