/*
 * Keeps one map of named callbacks per scene kind; the setters add to or erase from it, and the
 * runners call its hooks in name order with the same refs.
 */
#include "game/core/SceneHooks.h"

#include <map>

namespace game::content {

namespace {
// Built on first use, so a hook set during another file's static initialisation still finds a
// constructed map.
std::map<std::string, GameplaySceneHook>& GameplayHooks() {
    static std::map<std::string, GameplaySceneHook> h;
    return h;
}
std::map<std::string, StartupSceneHook>& StartupHooks() {
    static std::map<std::string, StartupSceneHook> h;
    return h;
}
}  // namespace

void SetGameplaySceneHook(const std::string& name, GameplaySceneHook hook) {
    if (hook) {
        // Setting a name again replaces its earlier hook.
        GameplayHooks()[name] = std::move(hook);
    } else {
        GameplayHooks().erase(name);
    }
}

void SetStartupSceneHook(const std::string& name, StartupSceneHook hook) {
    if (hook) {
        StartupHooks()[name] = std::move(hook);
    } else {
        StartupHooks().erase(name);
    }
}

bool HasGameplaySceneHook(const std::string& name) { return GameplayHooks().count(name) > 0; }

void RunGameplaySceneHooks(const GameplaySceneRefs& refs) {
    // A copy: a hook may set another hook without disturbing the walk.
    const auto hooks = GameplayHooks();
    for (const auto& [name, hook] : hooks) hook(refs);
}

void RunStartupSceneHooks(const StartupSceneRefs& refs) {
    const auto hooks = StartupHooks();
    // Walks the copy, so a hook removed by an earlier one still runs this time.
    for (const auto& [name, hook] : hooks) hook(refs);
}

}  // namespace game::content
