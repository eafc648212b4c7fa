/*
 * Resolves an asset folder from the environment, then the executable's parent directories, then a
 * fixed fallback.
 */
#include "game/core/AssetFolder.h"

#include <cstdlib>
#include <filesystem>

namespace game {

std::string AssetFolder(const std::string& sub) {
    namespace fs = std::filesystem;
    // An empty variable counts as unset; the path is returned without checking that it exists.
    if (const char* env = std::getenv("BRIMVALE_ASSETS"); env && *env) return (fs::path(env) / sub).string();
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // From /opt/game/bin/app this tries /opt/game/bin, /opt/game, then /opt; the root ends the
        // walk.
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
            if (fs::is_directory(p / "assets" / sub, ec)) return (p / "assets" / sub).string();
        }
    }
#ifdef BRIMVALE_SOURCE_DIR
    return std::string(BRIMVALE_SOURCE_DIR) + "/assets/" + sub;
#else
    return "assets/" + sub;
#endif
}

}  // namespace game
