/*
 * Keeps a process-wide list of enabled paths and answers lookups by name. TweenPath puts itself on
 * the list in OnEnable and takes itself off in OnDisable and in its destructor; TweenPaths::Get
 * then searches the list and asks the path found for its current points. The list holds plain
 * pointers and owns nothing.
 */
#include "engine/tween/TweenPath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenPaths.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {
struct PathRegistry {
    std::vector<TweenPath*> paths;  // in order of enabling
    // The transparent comparator lets Get look up a string_view without building a std::string
    // first.
    std::set<std::string, std::less<>> warned;
};
PathRegistry& registry() {
    static PathRegistry r;
    return r;
}

const TweenPath* FindPath(std::string_view name) {
    auto& paths = registry().paths;
    // Searched from the back, so of several paths sharing a name the one enabled last wins.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        if ((*it)->pathName == name) return *it;
    }
    return nullptr;
}
}  // namespace

// Covers a path destroyed without OnDisable, which would leave a dangling pointer in the registry;
// removing it twice does nothing.
TweenPath::~TweenPath() { TweenPaths::Remove(this); }

std::vector<Vec3> TweenPath::WorldPoints() const {
    if (!points.empty()) return points;
    std::vector<Vec3> out;
    if (Transform* t = transform()) {
        out.reserve(t->children().size());
        for (Transform* c : t->children()) out.push_back(c->position());
    }
    return out;
}

void TweenPath::OnEnable() { TweenPaths::Add(this); }
void TweenPath::OnDisable() { TweenPaths::Remove(this); }

std::vector<Vec3> TweenPaths::Get(std::string_view name) {
    if (const TweenPath* p = FindPath(name)) return p->WorldPoints();
    auto& warned = registry().warned;
    if (warned.find(name) == warned.end()) {
        warned.emplace(name);
        Debug::Log("TweenPaths: no path named '" + std::string(name) +
                   "' is loaded; add a TweenPath with that name to the level");
    }
    return {};
}

bool TweenPaths::Has(std::string_view name) { return FindPath(name) != nullptr; }

std::vector<std::string> TweenPaths::Names() {
    std::vector<std::string> out;
    for (const TweenPath* p : registry().paths) {
        if (std::find(out.begin(), out.end(), p->pathName) == out.end()) out.push_back(p->pathName);
    }
    return out;
}

void TweenPaths::Add(TweenPath* path) {
    auto& paths = registry().paths;
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
}

// Keeps the order of the rest, which FindPath relies on. A path enabled again goes to the end and
// so counts as newest.
void TweenPaths::Remove(TweenPath* path) {
    auto& paths = registry().paths;
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
}

}  // namespace engine
