/*
 * Keeps a table of unlocked levels and paints the buttons from it. OnEnable builds the table,
 * RefreshLevels turns it into visible children, and a press is checked against the same table
 * before the scene reloads. The table is static, so it is shared and must be built before anything
 * asks about a level.
 */
#include "game/progress/LevelsHandler.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/StaticChecks.h"
#include "game/core/SceneNumbers.h"

#include <cstdint>

LevelsHandler* LevelsHandler::_instance() {
    // Searched for only while the cached reference is empty, so it is found again after the old
    // menu is gone.
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<LevelsHandler>(true);
    return _mainInstance.get();
}

void LevelsHandler::OnEnable() {
    isLevelUnlocked.assign(levelBtnParents.size(), 0);
    const int64_t highest = StaticChecks::HighestUnlockedLevel;
    // With highest at 3, indices 0 to 2 open, which are levels 1 to 3; with 0 nothing opens.
    for (size_t i = 0; i < isLevelUnlocked.size(); ++i) isLevelUnlocked[i] = int64_t(i) <= highest - 1 ? 1 : 0;
}

void LevelsHandler::Start() { RefreshLevels(); }

bool LevelsHandler::CheckUnlockedLevel(int levelNumber) const {
    // Widened before subtracting so that even the smallest int cannot overflow. Level 0, negative
    // numbers and levels past the last button all count as locked.
    const int64_t index = int64_t(levelNumber) - 1;
    if (index < 0 || index >= int64_t(isLevelUnlocked.size())) return false;
    return isLevelUnlocked[size_t(index)] == 1;
}

namespace {
void ShowChild(engine::GameObject* button, int index, bool on) {
    if (engine::Transform* c = button->transform()->GetChild(index)) c->gameObject()->SetActive(on);
}
}  // namespace

void LevelsHandler::RefreshLevels() {
    for (size_t i = 0; i < levelBtnParents.size(); ++i) {
        engine::GameObject* button = levelBtnParents[i].get();
        if (!button) continue;
        // The size check treats a button added after the table was built as locked.
        const bool unlocked = i < isLevelUnlocked.size() && isLevelUnlocked[i] == 1;
        if (unlocked) {
            ShowChild(button, 0, true);
            ShowChild(button, 1, true);
            if (engine::Transform* label = button->transform()->GetChild(2)) {
                // The search includes inactive objects, because the label may still be hidden: it
                // is switched on only below.
                if (auto* text = label->gameObject()->GetComponentInChildren<engine::Text>(true)) {
                    text->text = std::to_string(i + 1);
                }
            }
            ShowChild(button, 2, true);
            ShowChild(button, 3, true);
            ShowChild(button, 4, false);
        } else {
            for (int c = 0; c < 4; ++c) ShowChild(button, c, false);
            ShowChild(button, 4, true);
        }
    }
}

void LevelsHandler::LevelSelectBtnFunc(int levelNumber) {
    if (!CheckUnlockedLevel(levelNumber)) return;
    // Chosen before the reload starts, so that the new level number is already in place when it
    // runs.
    StaticChecks::currentLevel = levelNumber;
    StartCoroutine(game::ReloadGameplayScene());
}
