// Where the game's assets are: the folder `sub` (say "levels" or "sounds") of
// $BRIMVALE_ASSETS when that is set, else of the first assets/ holding `sub` next to the
// executable or above it, else of the source tree's assets/ (development builds).
#pragma once

#include <string>

namespace game {

std::string AssetFolder(const std::string& sub);

}  // namespace game
