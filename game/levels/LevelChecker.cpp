/*
 * Joins a level's load problems with what two sets of rules find in a built copy of it, on the
 * caller's build or one made here, and sorts the result by place.
 */
#include "game/levels/LevelChecker.h"

#include "game/levels/LevelRules.h"
#include "game/levels/LevelWinRules.h"

#include <algorithm>
#include <tuple>

namespace game::content {

void SortProblems(LevelProblems& problems) {
    // The sort is stable, so problems at one place stay in the order they were added.
    std::stable_sort(problems.begin(), problems.end(), [](const LevelProblem& a, const LevelProblem& b) {
        return std::tie(a.file, a.pos.line, a.pos.column) < std::tie(b.file, b.pos.line, b.pos.column);
    });
}

namespace {

void AddBuiltProblems(const LevelSpec& spec, const BuiltLevel& built, LevelProblems& out) {
    for (LevelProblem& p : CheckLevelRules(spec, built.root, *built.trace)) out.push_back(std::move(p));
    for (LevelProblem& p : CheckLevelWinnable(spec, built)) out.push_back(std::move(p));
}

}  // namespace

// One build of the level serves both sets of rules.
void AddLevelRuleProblems(const LevelSpec& spec, LevelProblems& out) {
    WithBuiltLevel(spec, [&](const BuiltLevel& built) { AddBuiltProblems(spec, built, out); });
}

LevelProblems CheckLoadedLevel(const LevelLoadResult& loaded, const BuiltLevel* built) {
    LevelProblems problems = loaded.problems;
    // The spec is used only when the load succeeded; a refused file returns just its load
    // problems, even when built is given.
    if (loaded.ok() && built) {
        AddBuiltProblems(*loaded.spec, *built, problems);
    } else if (loaded.ok()) {
        AddLevelRuleProblems(*loaded.spec, problems);
    }
    SortProblems(problems);
    return problems;
}

LevelCheckReport CheckLevelFile(const std::string& path) {
    LevelCheckReport report;
    // Counted before loading, so a refused file gives files 1 and loaded 0.
    report.files = 1;
    const LevelLoadResult r = LoadLevelFile(path, "level.checked");
    if (r.ok()) ++report.loaded;
    report.problems = CheckLoadedLevel(r);
    return report;
}

}  // namespace game::content
