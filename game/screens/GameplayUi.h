// The gameplay scene's screens, built on one canvas: loading, main menu, settings, skins,
// levels, the pop-up box, the in-level counters, life bar, progress bar and cheer-up box, and
// the result screen. Every button is bound (engine::Button::Bind) to its GameplayManager,
// LevelsHandler or SkinsHandler operation with its argument, so the scripted driver's
// `press HANDLER ARG` finds it. Laid out on the 720 x 1280 reference inside safe margins.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

class GameplayManager;
class LevelsHandler;
class SkinsHandler;
class LevelProgressHandler;

namespace game::content {

inline constexpr int kSkinButtons = 15;

struct GameplayUi {
    engine::GameObject* canvas = nullptr;

    // panels
    engine::GameObject* loadingScreen = nullptr;
    engine::GameObject* mainMenu = nullptr;
    engine::GameObject* settingMenu = nullptr;
    engine::GameObject* skinsMenu = nullptr;
    engine::GameObject* levelsMenu = nullptr;
    engine::GameObject* popUp = nullptr;
    engine::GameObject* resultScreen = nullptr;
    engine::GameObject* lifeStatus = nullptr;
    engine::GameObject* lifeBar = nullptr;
    engine::GameObject* coinsStatus = nullptr;
    engine::GameObject* itemsStatus = nullptr;
    engine::GameObject* cheerUp = nullptr;
    engine::GameObject* speedLines = nullptr;
    engine::GameObject* autoSkinPopUp = nullptr;
    engine::GameObject* tutorialHand = nullptr;  // level 1's sliding hand (UiTutorialHint)

    // buttons and decorations
    engine::GameObject* settingOnBtn = nullptr;
    engine::GameObject* settingOffBtn = nullptr;
    engine::GameObject* soundOnBtn = nullptr;
    engine::GameObject* soundOffBtn = nullptr;
    engine::GameObject* vibrateOnBtn = nullptr;
    engine::GameObject* vibrateOffBtn = nullptr;
    engine::GameObject* randomOnBtn = nullptr;
    engine::GameObject* randomOffBtn = nullptr;
    engine::GameObject* randomAdBlocker = nullptr;
    engine::GameObject* skinBtn = nullptr;
    engine::GameObject* colorFullSkinBtn = nullptr;
    engine::GameObject* tutorialTxt = nullptr;
    engine::GameObject* gameNameTxt = nullptr;
    engine::GameObject* skinListContent = nullptr;
    engine::GameObject* nextBtn = nullptr;
    engine::GameObject* coins2xBtn = nullptr;
    engine::GameObject* skipBtn = nullptr;
    engine::GameObject* replayBtn = nullptr;
    engine::GameObject* coinEnd2d = nullptr;
    engine::GameObject* settingsLinksSlot = nullptr;
    std::vector<engine::GameObject*> onboarding;

    // texts
    engine::Text* currentLevelTxt = nullptr;
    engine::Text* levelAtGameplayTxt = nullptr;
    engine::Text* totalCoinsTxt = nullptr;
    engine::Text* collectedCoinsTxt = nullptr;
    engine::Text* collectedItemTxt = nullptr;
    engine::Text* popUpTxt = nullptr;
    engine::Text* passOrFailTxt = nullptr;
    engine::Text* xPercentTxt = nullptr;
    engine::Text* loadingTxt = nullptr;
    engine::Text* cheerUpTxt = nullptr;

    // images
    engine::Image* cheerUpBg = nullptr;
    engine::Image* lifeFill = nullptr;
    engine::Image* bgDefault = nullptr;
    std::vector<engine::Image*> bgSame;

    // the level progress bar
    engine::GameObject* progressBar = nullptr;
    engine::Text* progressCurrentTxt = nullptr;
    engine::Text* progressNextTxt = nullptr;
    engine::Image* progressCurrentDisc = nullptr;
    engine::Image* progressNextDisc = nullptr;
    engine::Image* progressFill = nullptr;
    engine::Image* progressTrack = nullptr;
    engine::Image* lastLevelImage = nullptr;

    // the menus' handlers (on the menus' objects) and their buttons
    LevelsHandler* levelsHandler = nullptr;
    SkinsHandler* skinsHandler = nullptr;
    std::vector<engine::GameObject*> skinButtons;
};

// Builds the canvas and everything on it; buttons call `gm` (and the menus' handlers). The
// level select holds one button for each level of the set, in a list that scrolls, made when
// the menu first opens (UiLevelGrid).
GameplayUi BuildGameplayUi(GameplayManager* gm);

}  // namespace game::content
