/*
 * Loads a folder's levels and adds to their load problems what the rules find in each level that
 * loaded, sorting the whole list last.
 */
#include "game/levels/LevelFolderCheck.h"

#include "game/levels/LevelLibrary.h"

namespace game::content {

LevelCheckReport CheckLevelFolder(const std::string& folder) {
    LevelCheckReport report;
    LevelLibrary lib = LoadLevelFolder(folder);
    report.files = lib.filesSeen;
    report.problems = lib.problems;
    for (const auto* band : {&lib.low, &lib.medium}) {
        for (const LevelEntry& e : *band) {
            ++report.loaded;
            AddLevelRuleProblems(*e.spec, report.problems);
        }
    }
    SortProblems(report.problems);
    return report;
}

}  // namespace game::content
