// How hard each level is, measured: every player model plays every level a few times (each
// run with its own seed, up to three attempts), and the report counts for each level and
// model the runs won at the first attempt, those won within three, the attempts lost and what
// ended them. The level tools print it as a table; the level sheet shows it under each level.
#pragma once

#include "game/bot/Autoplay.h"
#include "game/bot/PlayerModel.h"

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace game::bot {

struct ModelRuns {
    int runs = 0;
    int firstTryWins = 0;
    int wins = 0;  // within three attempts
    int deaths = 0;
    std::map<std::string, int> causes;
    // Won by this model: at the first attempt (or within three) in at least half of the runs.
    bool WonFirstTry() const { return runs > 0 && 2 * firstTryWins >= runs; }
    bool WonWithinThree() const { return runs > 0 && 2 * wins >= runs; }
};

struct LevelDifficulty {
    int level = 0;
    bool boss = false;
    std::map<PlayerModel, ModelRuns> models;
    // 0 (every model wins every first attempt) to 1 (none does): the share of first attempts
    // lost, the naive and sensible players' counted alike.
    double Score() const;
};

struct DifficultyReport {
    int seeds = 0;
    int lowBandSize = 20;  // levels 1..lowBandSize are the first band
    std::vector<LevelDifficulty> levels;
    const LevelDifficulty* Find(int level) const;
};

// Plays levels from..to with each of `models`, `seeds` runs each; `progress` (may be null)
// gets a line per run. `error` is set when play could not go on.
DifficultyReport MeasureDifficulty(int fromLevel, int toLevel, const std::vector<PlayerModel>& models, int seeds,
                                   const AdvanceFrames& advanceFrames, std::ostream* progress, std::string& error);

// The table: one row per level, a column per model ("2/3 3/3 1d guards"), then the goals.
std::string FormatDifficulty(const DifficultyReport& report);
nlohmann::json DifficultyToJson(const DifficultyReport& report);
// False (with `error`) when the JSON is not a report written by DifficultyToJson.
bool DifficultyFromJson(const nlohmann::json& j, DifficultyReport& out, std::string& error);

// The goals for the shipped set that the report does not meet, in words (none: all met):
// the naive player wins 8 of levels 1-10 and half of 11-20 at the first attempt; the sensible
// one wins 19 of 1-20 at the first attempt and 45 of 50 within three; the expert wins all;
// within each band no level (boss levels aside) scores harder than the one five after it.
// Goals over levels the report lacks are left out.
std::vector<std::string> UnmetGoals(const DifficultyReport& report);

}  // namespace game::bot
