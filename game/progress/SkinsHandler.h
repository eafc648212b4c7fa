// The skins menu: one button per skin. Skin 0 is free; the others are bought with banked
// coins or handed out by progress. Unlocks and the selection are saved.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

class SkinsHandler : public engine::Behaviour {
public:
    static inline engine::Ref<SkinsHandler> _mainInstance;
    // Looks in hidden menus too: the list usually waits inside the closed skins menu.
    static SkinsHandler* _instance();

    // One entry per skin button, rebuilt from the store whenever the menu is enabled.
    static inline std::vector<int> isSkinsUnlocked;  // 1 unlocked, 0 locked
    static inline std::vector<int> skinsCost;        // coins

    // Button i is skin i. Children: 2 price text, 3 lock mark, 4 selection mark, 7 price
    // mark, 8 and 9 the backing and text of the missing-coins notice.
    std::vector<engine::Ref<engine::GameObject>> playerSkinBtnParents;
    engine::Ref<engine::GameObject> AutoSkinUnlockedPopUpParent;
    int totalSkinsWillAutoUnlockInWholeGame = 14;
    int skinAutoUnlockStopAfterX = 100;
    int skinUnlockAfterEveryX = 0;
    int skinAutoUnlockStartAfterX = 0;
    int currentAutoUnlockSkinNumer = 0;

    void OnEnable() override;
    void Start() override;

    void SkinSelectBtnFunc(int skinNumber);
    void SelectAutoUnlockedSkinBtnFunc();
    void AutoSkinUnlockFunc();
    bool CheckUnlockedSkin(int skinNumber) const;
    void RefreshSkins(int skinNum);
    void IsAllSkinsUnlockedCheckFunc();

private:
    void BuildTables();
    // The tables are static and outlive the scene; until this handler has built them they
    // may describe another scene's buttons.
    bool tablesBuilt_ = false;
};
