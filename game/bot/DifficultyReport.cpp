/*
 * Plays a range of levels with the bot players, adds each run up into counts by level and model,
 * and turns those counts into a text table, JSON and a list of missed goals. MeasureDifficulty
 * fills the report; scores and goals are worked out from its counts whenever they are asked for,
 * so a report read back by DifficultyFromJson gives them again without storing them. The table and
 * the JSON both take their goals from UnmetGoals, so they agree.
 */
#include "game/bot/DifficultyReport.h"

#include "engine/core/World.h"
#include "game/characters/Boss.h"
#include "game/levels/LevelLibrary.h"

#include <cstdio>
#include <ostream>
#include <sstream>

namespace game::bot {

namespace {

// DifficultyFromJson looks for these models alone: one missing from this list would be written to
// JSON but dropped on reading.
const PlayerModel kModels[] = {PlayerModel::Naive, PlayerModel::Sensible, PlayerModel::Expert};

// Looks at whatever the current world holds, so it means something only once GoToLevel has loaded
// the level. A boss already marked for destruction does not count.
bool LevelHasBoss() {
    for (Boss* b : engine::FindObjectsOfType<Boss>()) {
        if (!b->gameObject()->isDestroyPending()) return true;
    }
    return false;
}

// With 3 runs, 2 won at once, 3 won in all and 1 attempt lost to guards, the cell reads "2/3 3/3
// 1d guards"; a cause met twice gets "x2" after it. Causes come in the map's alphabetical order.
std::string Cell(const ModelRuns& m) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%d %d/%d %2dd", m.firstTryWins, m.runs, m.wins, m.runs, m.deaths);
    std::string s = buf;
    for (const auto& [cause, n] : m.causes) s += " " + cause + (n > 1 ? "x" + std::to_string(n) : "");
    return s;
}

// Counts levels won, not runs. `present` starts again from zero and tells how many levels in the
// range have figures for the model, so the caller can tell a lost level from an unmeasured one.
int Count(const DifficultyReport& r, int from, int to, PlayerModel model, bool firstTry, int& present) {
    int won = 0;
    present = 0;
    for (int level = from; level <= to; ++level) {
        const LevelDifficulty* d = r.Find(level);
        if (!d || !d->models.count(model)) continue;
        ++present;
        const ModelRuns& m = d->models.at(model);
        if (firstTry ? m.WonFirstTry() : m.WonWithinThree()) ++won;
    }
    return won;
}

}  // namespace

// Each model's share of first attempts lost is averaged, so models with different run counts weigh
// the same: naive winning 1 of 4 and sensible 3 of 4 give (0.75 + 0.25) / 2 = 0.5. A model without
// runs is left out of the average, and the expert never enters it.
double LevelDifficulty::Score() const {
    double lost = 0.0;
    int counted = 0;
    for (PlayerModel model : {PlayerModel::Naive, PlayerModel::Sensible}) {
        auto it = models.find(model);
        if (it == models.end() || it->second.runs == 0) continue;
        lost += 1.0 - double(it->second.firstTryWins) / double(it->second.runs);
        ++counted;
    }
    return counted ? lost / counted : 0.0;
}

const LevelDifficulty* DifficultyReport::Find(int level) const {
    for (const LevelDifficulty& d : levels) {
        if (d.level == level) return &d;
    }
    return nullptr;
}

DifficultyReport MeasureDifficulty(int fromLevel, int toLevel, const std::vector<PlayerModel>& models, int seeds,
                                   const AdvanceFrames& advance, std::ostream* progress, std::string& error) {
    DifficultyReport report;
    report.seeds = seeds;
    if (engine::World::HasCurrent()) report.lowBandSize = int(game::content::Levels().low.size());
    for (int level = fromLevel; level <= toLevel; ++level) {
        LevelDifficulty d;
        d.level = level;
        for (PlayerModel model : models) {
            ModelRuns& m = d.models[model];
            for (int seed = 1; seed <= seeds; ++seed) {
                if (std::string e = GoToLevel(level, advance); !e.empty()) {
                    error = e;
                    // The level in progress is dropped, since it joins the report only after all
                    // its models have played; the levels before it are kept.
                    return report;
                }
                d.boss = d.boss || LevelHasBoss();
                const std::vector<AttemptResult> runs = PlayLevel(advance, model, unsigned(seed), error);
                if (!error.empty()) return report;
                ++m.runs;
                // Every attempt short of completion is a loss, even in a run won later: a win at
                // the third attempt adds two deaths and one win.
                for (const AttemptResult& r : runs) {
                    if (r.outcome == "completed") continue;
                    ++m.deaths;
                    ++m.causes[r.cause.empty() ? "unknown" : r.cause];
                }
                const bool won = !runs.empty() && runs.back().outcome == "completed";
                if (won) ++m.wins;
                if (won && runs.size() == 1) ++m.firstTryWins;
                if (progress) {
                    *progress << ToString(model) << " seed " << seed << ": "
                              << (runs.empty() ? std::string("no attempt") : FormatAttempt(runs.back())) << "\n"
                              << std::flush;
                }
            }
        }
        report.levels.push_back(d);
    }
    return report;
}

std::string FormatDifficulty(const DifficultyReport& r) {
    std::ostringstream out;
    out << "difficulty: " << r.seeds << " runs of each player a level; a cell is first-attempt wins, wins within "
        << "three attempts, attempts lost and what ended them\n";
    char head[160];
    // The column widths here must match those of the row format below, or the headings drift off
    // their columns.
    std::snprintf(head, sizeof head, "%-6s %-5s %-30s %-30s %-30s %s\n", "level", "", "naive", "sensible", "expert",
                  "score");
    out << head;
    for (const LevelDifficulty& d : r.levels) {
        char row[400];
        const auto cell = [&](PlayerModel m) { return d.models.count(m) ? Cell(d.models.at(m)) : std::string("-"); };
        std::snprintf(row, sizeof row, "%-6d %-5s %-30s %-30s %-30s %.2f\n", d.level, d.boss ? "boss" : "",
                      cell(PlayerModel::Naive).c_str(), cell(PlayerModel::Sensible).c_str(),
                      cell(PlayerModel::Expert).c_str(), d.Score());
        out << row;
    }
    const std::vector<std::string> unmet = UnmetGoals(r);
    if (unmet.empty()) {
        out << "goals: all met\n";
    } else {
        for (const std::string& u : unmet) out << "goal not met: " << u << "\n";
    }
    return out.str();
}

std::vector<std::string> UnmetGoals(const DifficultyReport& r) {
    std::vector<std::string> unmet;
    int present = 0;
    // Count sets `present` as it runs, so it has to come before the test on it. A goal is judged
    // only when every level in its range has figures: with nine of levels 1-10 measured, it is
    // passed over.
    const auto want = [&](int from, int to, PlayerModel model, bool firstTry, int needed, const char* what) {
        const int won = Count(r, from, to, model, firstTry, present);
        if (present < to - from + 1) return;
        if (won < needed) {
            unmet.push_back(std::string("the ") + ToString(model) + " player wins " + std::to_string(won) + " of levels " +
                            std::to_string(from) + "-" + std::to_string(to) + " " + what + " (wanted " +
                            std::to_string(needed) + ")");
        }
    };
    want(1, 10, PlayerModel::Naive, true, 8, "at the first attempt");
    want(11, 20, PlayerModel::Naive, true, 5, "at the first attempt");
    want(1, 20, PlayerModel::Sensible, true, 19, "at the first attempt");
    want(1, 50, PlayerModel::Sensible, false, 45, "within three attempts");
    // The expert is judged level by level, so this goal applies to a partial report too.
    for (const LevelDifficulty& d : r.levels) {
        if (d.models.count(PlayerModel::Expert) && !d.models.at(PlayerModel::Expert).WonWithinThree()) {
            unmet.push_back("the expert does not win level " + std::to_string(d.level));
        }
    }
    for (const LevelDifficulty& d : r.levels) {
        const LevelDifficulty* later = r.Find(d.level + 5);
        if (!later || d.boss || later->boss) continue;
        // With a low band of 20, level 14 is compared with 19, but 16 is not compared with 21.
        const bool sameBand = (d.level <= r.lowBandSize) == (later->level <= r.lowBandSize);
        if (!sameBand) continue;
        // The small allowance keeps rounding from making equal scores look unequal.
        if (d.Score() > later->Score() + 1e-9) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "level %d (score %.2f) is harder than level %d (%.2f), five after it",
                          d.level, d.Score(), later->level, later->Score());
            unmet.push_back(buf);
        }
    }
    return unmet;
}

nlohmann::json DifficultyToJson(const DifficultyReport& r) {
    nlohmann::json j;
    j["seeds"] = r.seeds;
    j["lowBandSize"] = r.lowBandSize;
    j["levels"] = nlohmann::json::array();
    for (const LevelDifficulty& d : r.levels) {
        nlohmann::json l;
        l["level"] = d.level;
        l["boss"] = d.boss;
        l["score"] = d.Score();
        for (const auto& [model, m] : d.models) {
            l["models"][ToString(model)] = {{"runs", m.runs},   {"firstTryWins", m.firstTryWins}, {"wins", m.wins},
                                            {"deaths", m.deaths}, {"causes", m.causes}};
        }
        j["levels"].push_back(l);
    }
    j["unmetGoals"] = UnmetGoals(r);
    return j;
}

// `out` is cleared first, and after a failure it may hold the levels read before the bad one.
// Fields read with at() are required and throw when missing; those read with value() fall back to
// a default.
bool DifficultyFromJson(const nlohmann::json& j, DifficultyReport& out, std::string& error) {
    out = {};
    try {
        out.seeds = j.at("seeds").get<int>();
        out.lowBandSize = j.value("lowBandSize", 20);
        for (const nlohmann::json& l : j.at("levels")) {
            LevelDifficulty d;
            d.level = l.at("level").get<int>();
            d.boss = l.value("boss", false);
            for (PlayerModel model : kModels) {
                // A model the report lacks is skipped, not added with zero runs. The contains()
                // checks must come first, because operator[] on const JSON may not be used with a
                // missing key.
                if (!l.contains("models") || !l["models"].contains(ToString(model))) continue;
                const nlohmann::json& m = l["models"][ToString(model)];
                ModelRuns runs;
                runs.runs = m.at("runs").get<int>();
                runs.firstTryWins = m.at("firstTryWins").get<int>();
                runs.wins = m.at("wins").get<int>();
                runs.deaths = m.at("deaths").get<int>();
                runs.causes = m.value("causes", std::map<std::string, int>{});
                d.models[model] = runs;
            }
            out.levels.push_back(d);
        }
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not a difficulty report (") + e.what() + "): write one with brimvale --difficulty-report FILE";
        return false;
    }
    return true;
}

}  // namespace game::bot
