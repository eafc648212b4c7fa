// Where the game's assets are: BRIMVALE_ASSETS when set, else assets/ next to the
// executable, else the source tree's assets/ (development builds).
#pragma once

#include <string>

namespace app {

std::string AssetsFolder();

}  // namespace app
