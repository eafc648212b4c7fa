// The controller's scene references by field name, in declaration order.
#include "game/gameplay/GameplayManager.h"

// Builds three tables that pair a field's name with a pointer to that member, so a tool can walk
// the controller's references without naming each one. The tables hold no values: an entry has to
// be applied to a controller, as in manager.*entry.second, to reach the current reference. The
// macros take the text from the identifier itself, so name and member cannot drift apart, and
// renaming a field also renames its entry.
#define BV_FIELD(name) Field<ObjRef>{#name, &GameplayManager::name}
#define BV_TEXT(name) Field<TextRef>{#name, &GameplayManager::name}

// The table is built on the first call and then shared, so the returned reference stays valid for
// later callers. Membership follows the field's type: tutorialTxt and gameNameTxt are listed here
// because they are object references, not text widgets.
const std::vector<GameplayManager::Field<GameplayManager::ObjRef>>& GameplayManager::PanelAndButtonFields() {
    static const std::vector<Field<ObjRef>> fields = {
        BV_FIELD(canvasRef),
        BV_FIELD(loadingScreenParent),
        BV_FIELD(mainMenuParent),
        BV_FIELD(settingMenuParent),
        BV_FIELD(skinsMenuParent),
        BV_FIELD(levelsMenuParent),
        BV_FIELD(popUpMsgParent),
        BV_FIELD(levelPassFailMenuParent),
        BV_FIELD(PlayerLifeStatusParent),
        BV_FIELD(playerLifeStatusBarParent),
        BV_FIELD(collectedCoinsStatusParent),
        BV_FIELD(collectedItemAsCoinStatusParent),
        BV_FIELD(cheerUpDialogueParent),
        BV_FIELD(speedMovingLinesEfx),
        BV_FIELD(settingOnBtn),
        BV_FIELD(settingOffBtn),
        BV_FIELD(soundOnBtn),
        BV_FIELD(soundOffBtn),
        BV_FIELD(vibrateOnBtn),
        BV_FIELD(vibrateOffBtn),
        BV_FIELD(randomColorSkinOnBtn),
        BV_FIELD(randomColorSkinOffBtn),
        BV_FIELD(randomColorSkinWatchAdBlockerImage),
        BV_FIELD(skinBtn),
        BV_FIELD(colorFullSkinBtn),
        BV_FIELD(tutorialTxt),
        BV_FIELD(gameNameTxt),
        BV_FIELD(skinMenuContentPosRefObj),
        BV_FIELD(nextLevelBtn),
        BV_FIELD(coins2xBtn),
        BV_FIELD(skipLevelBtn),
        BV_FIELD(replayBtn),
    };
    return fields;
}

// Holds single object references only; userOnboardingObjs is a vector and does not fit the entry
// type. currentlevelGraphicsObj is filled at set-up, so its entry can lead to an empty reference
// before then.
const std::vector<GameplayManager::Field<GameplayManager::ObjRef>>& GameplayManager::ReferenceFields() {
    static const std::vector<Field<ObjRef>> fields = {
        BV_FIELD(mainCameraRef),
        BV_FIELD(camereReferenceForTouchInputs),
        BV_FIELD(allRemovedBallsParentObj),
        BV_FIELD(tessikQuibbetObj_Should_Be_Root_Obj),
        BV_FIELD(coinCollectEndPosRef2d),
        BV_FIELD(coinCollectEndPosRef3d),
        BV_FIELD(bulletSpawnPosRef),
        BV_FIELD(bulletDirectionPosRef),
        BV_FIELD(All_Position_Reference_Objs_Parent),
        BV_FIELD(LevelCompletedDirectionalconfettiEfxLeftPosRef),
        BV_FIELD(LevelCompletedDirectionalconfettiEfxRightPosRef),
        BV_FIELD(LevelCompletedDirectionalconfettiEfxLeftPosRefPython),
        BV_FIELD(LevelCompletedDirectionalconfettiEfxRightPosRefPython),
        BV_FIELD(allLevelGraphicParent),
        BV_FIELD(levelGraphicsStartSpawnPosRef),
        BV_FIELD(currentlevelGraphicsObj),
    };
    return fields;
}

// A separate table is needed because a pointer to a TextRef member has a different type from one
// to an ObjRef member. Nothing checks the lists against the class, so a new field must be added by
// hand, at its place in the declaration order.
const std::vector<GameplayManager::Field<GameplayManager::TextRef>>& GameplayManager::TextFields() {
    static const std::vector<Field<TextRef>> fields = {
        BV_TEXT(currentLevelTxt),
        BV_TEXT(levelAtGameplayTxt),
        BV_TEXT(totalCoinsTxt),
        BV_TEXT(collectedCoinsTxt),
        BV_TEXT(collectedItemAsCoinTxt),
        BV_TEXT(popUpMsgTxt),
        BV_TEXT(passOrFailTxt),
        BV_TEXT(XPercentCompletedTxt),
        BV_TEXT(loadingText),
        BV_TEXT(cheerUpTxt),
    };
    return fields;
}

#undef BV_FIELD
#undef BV_TEXT
