#include "game/levels/LevelChecker.h"

#include "game/levels/LevelLibrary.h"
#include "game/levels/LevelRules.h"
#include "game/levels/LevelWinRules.h"

#include <algorithm>
#include <tuple>

namespace game::content {

LevelCheckReport CheckLevelFolder(const std::string& folder) {
    LevelCheckReport report;
    LevelLibrary lib = LoadLevelFolder(folder);
    report.files = lib.filesSeen;
    report.problems = lib.problems;
    for (const auto* band : {&lib.low, &lib.medium}) {
        for (const LevelEntry& e : *band) {
            ++report.loaded;
            for (LevelProblem& p : CheckLevelRules(*e.spec)) report.problems.push_back(std::move(p));
            for (LevelProblem& p : CheckLevelWinnable(*e.spec)) report.problems.push_back(std::move(p));
        }
    }
    std::stable_sort(report.problems.begin(), report.problems.end(), [](const LevelProblem& a, const LevelProblem& b) {
        return std::tie(a.file, a.pos.line, a.pos.column) < std::tie(b.file, b.pos.line, b.pos.column);
    });
    return report;
}

}  // namespace game::content
