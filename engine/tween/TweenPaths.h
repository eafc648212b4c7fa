// The registry of named paths: every enabled TweenPath of the loaded scenes, by name.
#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TweenPath;

namespace TweenPaths {
// The points of the path named `name` (the most recently enabled one when several share a
// name). Empty when no such path is loaded; that is logged once per name.
std::vector<Vec3> Get(std::string_view name);
bool Has(std::string_view name);
std::vector<std::string> Names();

// Kept up to date by TweenPath itself.
void Add(TweenPath* path);
void Remove(TweenPath* path);
}  // namespace TweenPaths

}  // namespace engine
