/*
 * Picks the assets folder anew on each call; only the candidates near the executable are checked
 * on disk.
 */
#include "app/AssetPaths.h"

#include <cstdlib>
#include <filesystem>

namespace app {

std::string AssetsFolder() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("BRIMVALE_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs one parent at a time, so a binary in build/bin finds assets/ higher up; the root
        // is not tried.
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
            if (fs::is_directory(p / "assets" / "sounds", ec)) return (p / "assets").string();
        }
    }
#ifdef BRIMVALE_SOURCE_DIR
    return std::string(BRIMVALE_SOURCE_DIR) + "/assets";
#else
    return "assets";
#endif
}

}  // namespace app
