/*
 * Swaps one level template into the gameplay manager's prefab lists from a named gameplay scene
 * hook; stopping sets an empty hook under the same name.
 */
#include "game/content/scene/PlayLevel.h"

#include "game/core/SceneHooks.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"

namespace game::content {

namespace {
const char* kChosenLevelHook = "editorLevel";
}  // namespace

void PlayLevelInEveryAttempt(engine::TemplateRef tmpl, int level) {
    SetGameplaySceneHook(kChosenLevelHook, [tmpl, level](const GameplaySceneRefs& s) {
        GameplayManager* gm = s.gameplayManager;
        if (!gm) return;
        auto& low = gm->lowLevelsGraphicsPrefabs;
        auto& medium = gm->MediumLevelsGraphicsPrefabs;
        // Levels count from 1, so level 3 replaces low[2].
        if (level <= int(low.size())) {
            low[size_t(level - 1)] = tmpl;
        } else if (!medium.empty()) {
            // Wraps round the medium list: level 12 with five entries gives 11 % 5, index 1.
            medium[size_t((level - 1) % int(medium.size()))] = tmpl;
        } else {
            low = {tmpl};
        }
        // Every attempt plays this level, whatever the save says.
        StaticChecks::currentLevel = low.size() == 1 && level > 1 && medium.empty() ? 1 : level;
    });
}

void StopPlayingChosenLevel() { SetGameplaySceneHook(kChosenLevelHook, {}); }

}  // namespace game::content
