// The difficulty report's goals, judged on tables made up for the purpose (the shipped set's
// own table comes from playing it: difficulty_goals_test.cpp and --difficulty-report).
#include "game/bot/DifficultyReport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using game::bot::DifficultyReport;
using game::bot::LevelDifficulty;
using game::bot::ModelRuns;
using game::bot::PlayerModel;

ModelRuns Runs(int firstTry, int within, int of = 3) {
    ModelRuns m;
    m.runs = of;
    m.firstTryWins = firstTry;
    m.wins = within;
    m.deaths = of - firstTry;
    if (m.deaths > 0) m.causes["balls"] = m.deaths;
    return m;
}

// A set of 50 that meets every goal: the naive player wins the first 10 and 11-15, the
// sensible one everything, the expert everything; the curve never falls.
DifficultyReport Sound() {
    DifficultyReport r;
    r.seeds = 3;
    for (int level = 1; level <= 50; ++level) {
        LevelDifficulty d;
        d.level = level;
        d.boss = level == 20 || level == 50;
        const bool naiveWins = level <= 15 || (level >= 21 && level <= 25);
        d.models[PlayerModel::Naive] = naiveWins ? Runs(3, 3) : Runs(0, 0);
        d.models[PlayerModel::Sensible] = Runs(3, 3);
        d.models[PlayerModel::Expert] = Runs(3, 3);
        r.levels.push_back(d);
    }
    return r;
}

LevelDifficulty& At(DifficultyReport& r, int level) { return r.levels[size_t(level - 1)]; }

bool Mentions(const std::vector<std::string>& unmet, const std::string& part) {
    return std::any_of(unmet.begin(), unmet.end(), [&](const std::string& u) { return u.find(part) != std::string::npos; });
}

TEST(DifficultyGoals, ASoundSetMeetsThemAllAndEachShortfallIsNamed) {
    EXPECT_TRUE(game::bot::UnmetGoals(Sound()).empty());

    struct Shortfall {
        const char* what;
        void (*spoil)(DifficultyReport&);
        const char* named;
    };
    const Shortfall cases[] = {
        {"the naive player loses three of the first ten",
         [](DifficultyReport& r) { for (int l : {2, 3, 4}) At(r, l).models[PlayerModel::Naive] = Runs(1, 3); },
         "naive player wins 7 of levels 1-10"},
        {"the naive player wins only four of 11-20",
         [](DifficultyReport& r) { At(r, 15).models[PlayerModel::Naive] = Runs(0, 1); }, "levels 11-20"},
        {"the sensible player loses two first attempts in 1-20",
         [](DifficultyReport& r) {
             At(r, 20).models[PlayerModel::Sensible] = Runs(1, 3);
             At(r, 18).models[PlayerModel::Sensible] = Runs(0, 3);
         },
         "sensible player wins 18 of levels 1-20"},
        {"the sensible player cannot finish six levels",
         [](DifficultyReport& r) { for (int l = 41; l <= 46; ++l) At(r, l).models[PlayerModel::Sensible] = Runs(0, 1); },
         "within three attempts"},
        {"the expert loses one", [](DifficultyReport& r) { At(r, 33).models[PlayerModel::Expert] = Runs(0, 1); },
         "expert does not win level 33"},
        {"a spike before an easier level",
         [](DifficultyReport& r) { At(r, 27).models[PlayerModel::Sensible] = Runs(1, 3); },
         "level 27"},
    };
    for (const Shortfall& c : cases) {
        SCOPED_TRACE(c.what);
        DifficultyReport r = Sound();
        c.spoil(r);
        const std::vector<std::string> unmet = game::bot::UnmetGoals(r);
        EXPECT_TRUE(Mentions(unmet, c.named));
    }
}

TEST(DifficultyGoals, BossLevelsAndTheBandsEdgeAreLeftOutOfTheCurve) {
    DifficultyReport r = Sound();
    // The boss level is hard for the naive player, and the first band's hardest level is
    // followed five later by an easy one of the second band: neither breaks the curve.
    At(r, 50).models[PlayerModel::Sensible] = Runs(0, 3);
    At(r, 45).models[PlayerModel::Sensible] = Runs(2, 3);
    At(r, 19).models[PlayerModel::Sensible] = Runs(2, 3);
    EXPECT_FALSE(Mentions(game::bot::UnmetGoals(r), "five after"));
    At(r, 44).models[PlayerModel::Sensible] = Runs(2, 3);  // harder than 49
    EXPECT_TRUE(Mentions(game::bot::UnmetGoals(r), "level 44"));
}

TEST(DifficultyGoals, TheTableSurvivesItsFileAndAForeignFileIsRefused) {
    DifficultyReport r = Sound();
    At(r, 7).models[PlayerModel::Naive] = Runs(1, 2);
    DifficultyReport back;
    std::string error;
    ASSERT_TRUE(game::bot::DifficultyFromJson(game::bot::DifficultyToJson(r), back, error)) << error;
    EXPECT_EQ(game::bot::FormatDifficulty(back), game::bot::FormatDifficulty(r));
    EXPECT_NE(game::bot::FormatDifficulty(r).find("1/3 2/3"), std::string::npos);
    EXPECT_FALSE(game::bot::DifficultyFromJson(nlohmann::json{{"levels", 3}}, back, error));
    EXPECT_NE(error.find("--difficulty-report"), std::string::npos);
}

}  // namespace
