// One thing wrong with a level file, with where it is: "low_01.json:12:7: what is wrong".
#pragma once

#include "game/levels/JsonSource.h"

#include <string>
#include <vector>

namespace game::content {

struct LevelProblem {
    std::string file;  // as the caller named it (usually the file name alone)
    SourcePos pos;
    std::string message;

    // "file:line:column: message" (the place is left out when unknown).
    std::string ToString() const;
};

using LevelProblems = std::vector<LevelProblem>;

}  // namespace game::content
