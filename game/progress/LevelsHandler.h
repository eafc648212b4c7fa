// The level-select menu: one button per level, each replayable up to the highest level
// reached. Every button's state derives from StaticChecks::HighestUnlockedLevel alone.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

class LevelsHandler : public engine::Behaviour {
public:
    static inline engine::Ref<LevelsHandler> _mainInstance;
    // Looks in hidden menus too: the grid usually waits inside a closed menu.
    static LevelsHandler* _instance();

    // Entry i is level i + 1: 1 unlocked, 0 locked. Rebuilt whenever the menu is enabled.
    static inline std::vector<int> isLevelUnlocked;

    // Button i is level i + 1. Children: 0 unlocked face, 1 and 3 decorations, 2 the level
    // number's text, 4 the lock mark.
    std::vector<engine::Ref<engine::GameObject>> levelBtnParents;

    void OnEnable() override;
    void Start() override;

    void LevelSelectBtnFunc(int levelNumber);
    bool CheckUnlockedLevel(int levelNumber) const;
    void RefreshLevels();
};
