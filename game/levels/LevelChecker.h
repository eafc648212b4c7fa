// Everything the level checker reports: each file's load problems and, for a file that loads,
// the game's rules (LevelRules.h) and what winning needs (LevelWinRules.h). One judgement,
// used by the level checker, the game when it first places a level, and the editor's problems
// panel, so the three never disagree. Needs a current world (the rules build each level once,
// inactive) and the game's content registered.
#pragma once

#include "game/levels/LevelLoader.h"
#include "game/levels/LevelProblem.h"
#include "game/levels/LevelWinRules.h"

#include <string>

namespace game::content {

struct LevelCheckReport {
    int files = 0;   // level files looked at
    int loaded = 0;  // of which loaded
    LevelProblems problems;  // by file, then by line
};

// The problems of one loaded (or refused) file, by line: its load problems, and when it loaded,
// the game's rules and the winnability rules; on `built` when the caller has built the level
// and baked its judged ground already (the editor's view), else on a build of their own.
LevelProblems CheckLoadedLevel(const LevelLoadResult& loaded, const BuiltLevel* built = nullptr);

// Problems in the order the checker prints them: by file, then line, then column.
void SortProblems(LevelProblems& problems);

// Appends the game's rules and the winnability rules of a level that loaded, on a build of
// its own.
void AddLevelRuleProblems(const LevelSpec& spec, LevelProblems& out);

// A whole folder: LevelFolderCheck.h.
// One file, whatever its name.
LevelCheckReport CheckLevelFile(const std::string& path);

}  // namespace game::content
