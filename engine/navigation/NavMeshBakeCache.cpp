/*
 * Keeps one process-wide folder string and works out a default path from the environment; the
 * default takes effect only when a caller passes it to SetFolder.
 */
#include "engine/navigation/NavMeshBakeCache.h"

#include <cstdlib>

namespace engine {

namespace {
std::string& folder() {
    static std::string f;
    return f;
}
}  // namespace

void NavMeshBakeCache::SetFolder(std::string f) { folder() = std::move(f); }

const std::string& NavMeshBakeCache::Folder() { return folder(); }

std::string NavMeshBakeCache::DefaultFolder() {
    if (const char* named = std::getenv("BRIMVALE_CACHE_DIR")) return *named ? std::string(named) + "/navmesh" : "";
    // A relative path is passed over here and for HOME.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/brimvale/navmesh";
    if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + "/.cache/brimvale/navmesh";
    return "";
}

}  // namespace engine
