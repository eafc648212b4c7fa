// The level checker's view of a whole folder: every file the game would list, each judged as
// the game judges it when it first places the level (LevelChecker.h).
#pragma once

#include "game/levels/LevelChecker.h"

#include <string>

namespace game::content {

LevelCheckReport CheckLevelFolder(const std::string& folder);

}  // namespace game::content
