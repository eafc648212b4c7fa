// The file of one cached bake: the exact input it was baked from (compared byte for byte on
// load), what the bake made, and a checksum over all of it. Internal to the navigation module.
#pragma once

#include "engine/navigation/internal/NavMeshBuilder.h"

#include <string>
#include <vector>

namespace engine::detail {

// Everything a bake depends on, as bytes: two equal keys bake the same mesh.
std::string BakeKey(const NavBuildSettings& settings, const std::vector<NavBoxSource>& boxes,
                    const std::vector<NavLinkSource>& links);

// A successful bake read back from `folder`, or false (no file, or one not fit to use: then
// the caller bakes). `why` says what was wrong with a file that was there.
bool LoadCachedBake(const std::string& folder, const std::string& key, NavBuildOutput& out, std::string& why);
// Keeps a successful bake; false (with `why`) when it could not be written.
bool SaveCachedBake(const std::string& folder, const std::string& key, const NavBuildOutput& built, std::string& why);

// The file a key is kept in.
std::string BakeCachePath(const std::string& folder, const std::string& key);

}  // namespace engine::detail
