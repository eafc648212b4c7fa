// Everything the level checker reports for a folder of level files: each file's load problems
// and, for the files that load, the game's rules (LevelRules.h). Needs a current world (the
// rules build each level once, inactive) and the game's content registered.
#pragma once

#include "game/levels/LevelProblem.h"

#include <string>

namespace game::content {

struct LevelCheckReport {
    int files = 0;   // level files looked at
    int loaded = 0;  // of which loaded
    LevelProblems problems;  // by file, then by line
};

LevelCheckReport CheckLevelFolder(const std::string& folder);

}  // namespace game::content
