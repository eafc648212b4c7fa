// Where baked navigation meshes are kept between runs. A bake looks for a mesh baked before
// from exactly the same boxes, links and settings; a file that is damaged, from another
// version, or made from other input is never used: the level is baked again and the file
// replaced. Off (no folder) until the game names one; a folder that cannot be written only
// costs the next run its bake.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class NavMeshBakeCache {
public:
    NavMeshBakeCache() = delete;

    // "" switches the cache off. The folder is made when the first mesh is kept.
    static void SetFolder(std::string folder);
    static const std::string& Folder();

    // The folder a game uses: $BRIMVALE_CACHE_DIR/navmesh when that is set (set empty: no
    // cache), else $XDG_CACHE_HOME/brimvale/navmesh, else ~/.cache/brimvale/navmesh.
    static std::string DefaultFolder();

    // At most this many meshes are kept; the oldest go first.
    static constexpr int kMaxFiles = 64;
};

}  // namespace engine
