// Which level file a level number plays. The first band's files play once each, in order;
// every later number goes round the second band, so a number past the set plays a file that
// an earlier number played too. The gameplay controller picks its template by the same rule
// from the same lists.
#pragma once

#include "game/levels/LevelLibrary.h"

#include <string>

namespace game::content {

// The entry level `number` (from 1) plays, or null when the set has no level for it.
const LevelEntry* EntryForLevel(const LevelLibrary& levels, int number);

// One line: "level 57 plays medium_27.json" and, for a number past the set, which earlier
// level plays the same file.
std::string DescribeLevel(const LevelLibrary& levels, int number);

// A few lines for --help: how numbers map to files in this set.
std::string DescribeNumbering(const LevelLibrary& levels);

}  // namespace game::content
