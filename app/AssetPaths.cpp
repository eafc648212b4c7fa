#include "app/AssetPaths.h"

#include "game/core/AssetFolder.h"

#include <cstdlib>
#include <filesystem>

namespace app {

std::string AssetsFolder() {
    if (const char* env = std::getenv("BRIMVALE_ASSETS"); env && *env) return env;
    // The sounds' folder is the one every build ships; the assets are its parent.
    return std::filesystem::path(game::AssetFolder("sounds")).parent_path().string();
}

}  // namespace app
