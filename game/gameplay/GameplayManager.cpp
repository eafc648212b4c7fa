// Set-up of the gameplay scene, the per-frame work, Play, the menus, the internet check, the
// pop-up box and the timed actions. The level outcome, the level look and the feedback
// effects of the same controller live in the GameplayManager*.cpp files beside this one.
#include "game/gameplay/GameplayManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/Sfx.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/InternetProbe.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/Boss.h"
#include "game/characters/HumanAnimController.h"
#include "game/core/SavedKeys.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/core/SceneNumbers.h"
#include "game/core/StaticChecks.h"
#include "game/core/FatherLife.h"
#include "game/progress/LevelProgressHandler.h"
#include "game/progress/StarRating.h"

#include <algorithm>

using engine::GameObject;
using engine::Vec3;

// The scene is searched only while the cached reference is empty. The result can be null when the
// scene has no controller, so callers have to check it, as DumpState does.
GameplayManager* GameplayManager::_instance() {
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<GameplayManager>(true);
    return _mainInstance.get();
}

// A panel that is not wired is skipped, which lets the set-up and menu code run in a scene that
// lacks some of them.
void GameplayManager::ShowPanel(const ObjRef& panel, bool on) {
    if (panel) panel->SetActive(on);
}

// Does nothing unless the object exists and carries a Button.
void GameplayManager::SetButtonInteractable(const ObjRef& buttonObj, bool value) {
    if (!buttonObj) return;
    if (auto* b = buttonObj->GetComponent<engine::Button>()) b->interactable = value;
}

namespace {
void SetTextOf(const engine::Ref<engine::Text>& t, std::string value) {
    if (t) t->text = std::move(value);
}
// Switches the whole object that carries the text, so anything attached to that object goes with
// it.
void ShowObjectOf(const engine::Ref<engine::Text>& t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}
// The alpha of the pulsing loading labels: rises over a second, falls over the next.
float LoadingPulseAlpha() { return engine::Mathf::PingPong(engine::Time::time(), 1.0f); }
}  // namespace

void GameplayManager::Awake() { InitialisationFunc(); }

// ---------------------------------------------------------------------------------------
// Set-up

void GameplayManager::InitialisationFunc() {
    // This action keeps the loading screen up for one second and, on level 1, then presses Play by
    // itself. The rest of this method finishes within the same call, so the attempt is fully set
    // up by the time Play runs.
    StartCoroutine(DelayGameplayManager("initialisation", 1.0f));

    ShowPanel(canvasRef, true);
    ShowPanel(PlayerLifeStatusParent, false);
    ShowPanel(collectedCoinsStatusParent, false);
    ShowPanel(collectedItemAsCoinStatusParent, false);
    ShowPanel(cheerUpDialogueParent, false);
    ShowPanel(speedMovingLinesEfx, false);
    ShowPanel(playerLifeStatusBarParent, false);

    // With kTapHintLastLevel at 3, level 1 hides the onboarding objects but leaves the tap text
    // alone, levels 2 and 3 leave both as the scene has them, and from level 4 on both are hidden.
    if (StaticChecks::currentLevel == 1) {
        for (const ObjRef& o : userOnboardingObjs) ShowPanel(o, false);
    }
    // A player past the first levels knows how to walk: no tap hint nor ring for him.
    if (StaticChecks::currentLevel > kTapHintLastLevel) {
        for (const ObjRef& o : userOnboardingObjs) ShowPanel(o, false);
        ShowPanel(tutorialTxt, false);
    }

    // Consumed by the RandomColorSkinBtnFunc call further down, which would otherwise play a
    // button click at every set-up. It has to be set before that call.
    canInitCheckRandomColorSkin = true;
    StaticChecks::isLevelFinish = false;
    // A death's slow motion cut short by a reload must not slow the next attempt.
    if (engine::Time::timeScale() == kDeathSlowMotion) engine::Time::SetTimeScale(1.0f);
    can2xCoins = true;
    StaticChecks::canCheckForGameOver = true;
    collectedCoins = 0;
    collectedItemAsCoin = 0;
    rewardReachedByNumberX = 0;

    // The drawn fill and playerLifeAmount are reset together, so the bar starts out showing the
    // value the life logic works with.
    if (playerLifeStatusBarFillImage) playerLifeStatusBarFillImage->SetFillAmount(1.0f);
    playerLifeAmount = 1.0f;
    game::life::lastDeathCause.clear();
    // A boss killed on an earlier level left the shared count at 0: every attempt starts full.
    Boss::bossHealth = Boss::kFullHealth;
    // The timed hiding of the life bar checks this flag; left on from an earlier boss fight, it
    // would keep the bar on screen.
    Boss::fightOn = false;

    RefreshCoinEndPosFromPixelToWorldFunc();
    // The level has to be placed before StartAttemptRecord, which counts the balls under
    // currentlevelGraphicsObj. Counted without a level, the record would hold just the starting
    // ball.
    LoadLevelsGraphicsFunc();
    StartAttemptRecord();

    // These handlers receive the values already stored, so they see no change: the sound and
    // vibration ones neither click nor save, and simply bring buttons and volume in line with the
    // state.
    SoundOnAndOffBtnFunc(StaticChecks::musicOnOrOff);
    VibrateOnAndOffBtnFunc(StaticChecks::vibrateOnOrOff);
    RandomColorSkinBtnFunc(StaticChecks::isRandomColorsSkinSelected);

    const std::string levelLabel = "Level " + std::to_string(StaticChecks::currentLevel);
    SetTextOf(levelAtGameplayTxt, levelLabel);
    ShowObjectOf(levelAtGameplayTxt, false);
    SetTextOf(currentLevelTxt, levelLabel);
    ShowPanel(collectedCoinsStatusParent, false);

    if (bgColorDefaultImage) {
        // Copies the colour of one reference image to the others, so a background colour is
        // changed in a single place. Without the reference image they keep their own colours.
        for (const ImageRef& img : bgSameColorImages) {
            if (img) img->color = bgColorDefaultImage->color;
        }
    }

    cheerUpDialogues = {"SMOOTH!", "PERFECT!", "AMAZING!", "NICE!",  "AWESOME!",  "BRILIANT!",
                        "EXCELLENT!", "FANTASTIC!", "GREAT!", "PERFECT!", "SUPERBB!", "WOOOOW!"};

    // Analytics is initialised only when collection is allowed and the testing flag is off. With
    // the testing flag on, the test object is shown instead.
    if (StaticChecks::canCollectAnalyticsData) {
        if (StaticChecks::isTestingWithTessik) {
            ShowPanel(tessikQuibbetObj_Should_Be_Root_Obj, true);
        } else {
            ShowPanel(tessikQuibbetObj_Should_Be_Root_Obj, false);
            engine::Analytics::Initialize();
        }
    }

    // A one-time request held in StaticChecks, which outlives the scene. It is cleared as it is
    // used, or each later attempt would show the message again.
    if (StaticChecks::canShowLevelSkipPopup) {
        StaticChecks::canShowLevelSkipPopup = false;
        PopUpMsgParentEnableFunc("levelSkipped");
    }

    camZoomOutPos = Vec3(0.0f, 100.0f, -90.0f);
    camZoomInPos = Vec3(0.0f, 40.0f, -40.0f);

    // Ask the network now, so the reward buttons of the result screen find an answer waiting.
    engine::InternetProbe::Request();
}

// ---------------------------------------------------------------------------------------
// Per frame

void GameplayManager::Update() {
    // Rewritten each frame from the stored total, so code that changes the coins does not have to
    // notify the label.
    SetTextOf(totalCoinsTxt, std::to_string(StaticChecks::totalCoins));
    CollectedCoinsStatusUpdateFunc();
    RefillFatherLife(engine::Time::deltaTime());
    if (isLoading && loadingText) loadingText->color = loadingText->color.WithAlpha(LoadingPulseAlpha());
}

namespace {
// Counts the node itself and then its whole subtree, so a ball nested under another ball counts
// too: a tagged parent with two tagged children gives 3.
int BallsUnder(const engine::Transform* t) {
    int n = t->gameObject()->CompareTag("ball") ? 1 : 0;
    for (const engine::Transform* c : t->children()) n += BallsUnder(c);
    return n;
}
}  // namespace

// The record is cleared first and filled second; the other way round the count would be lost. A
// level with 12 tagged balls gives 13, and no level gives 1.
void GameplayManager::StartAttemptRecord() {
    // The most balls the level offers: the one the father starts on, and every loose one.
    game::progress::attempt = {};
    game::progress::attempt.mostBalls = 1 + (currentlevelGraphicsObj ? BallsUnder(currentlevelGraphicsObj->transform()) : 0);
}

// ---------------------------------------------------------------------------------------
// Play

void GameplayManager::PlayBtnFunc() {
    ShowPanel(loadingScreenParent, true);
    isLoading = true;
    SoundsAndSfxHandler::ButtonClickSFXPlay();

    SendProgressionEvent(engine::ProgressionStatus::Start);

    progressBarColorNumber =
        FindSerialwiseNumOfXByRoutineOfX(StaticChecks::currentLevel, int(progressBarColorGradient.colorKeys.size()));
    if (LevelProgressHandler* bar = LevelProgressHandler::_instance()) {
        // An index at or beyond the number of colour keys leaves the bar's colour as it is instead
        // of reading outside the list. With no keys at all, even index 0 is too high.
        if (progressBarColorNumber < int(progressBarColorGradient.colorKeys.size())) {
            bar->LevelProgressBarSetSingleColorFunc(progressBarColorGradient.colorKeys[progressBarColorNumber].color);
        }
        bar->EnableProgressBar();
    }

    // The first level is played without the coin counter and the life bar.
    const bool firstLevel = StaticChecks::currentLevel == 1;
    ShowPanel(collectedCoinsStatusParent, !firstLevel);
    ShowPanel(playerLifeStatusBarParent, !firstLevel);

    // On later levels the life bar is shown for two seconds and then hidden again, unless the
    // father is hurt or a boss fight is on by then.
    StartCoroutine(DelayGameplayManager("autoDisablePlayerLifeBar", 0.0f));
    ShowPanel(mainMenuParent, false);
    SetPlayerSkinToConfettiFunc();

    // Weak phones: a slower physics step, and no vibration (saved, so it sticks).
    if (StaticChecks::platformAndroid && !StaticChecks::platformIOS && !StaticChecks::platformEditor &&
        StaticChecks::deviceGraphicApi.find("OpenGL ES 2.0") != std::string::npos) {
        // At the normal time scale of 1 this gives a step of 0.04 seconds, which is 25 physics
        // steps per second.
        engine::Time::SetFixedDeltaTime(engine::Time::timeScale() * 0.04f);
        StaticChecks::vibrateOnOrOff = 0;
        engine::Prefs::SetInt(SavedKeys::vibrateOnOrOff, StaticChecks::vibrateOnOrOff);
    }

    StartCoroutine(DelayGameplayManager("gameStart", 0.0f));
}

// ---------------------------------------------------------------------------------------
// Settings menu and toggles

void GameplayManager::SettingMenuOnBtnFunc() {
    // The buttons are positioned before the menu is shown, so they are already in place when it
    // appears.
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    auto place = [](const ObjRef& o, engine::Vec2 p) {
        if (!o) return;
        if (auto* rt = o->GetComponent<engine::RectTransform>()) rt->anchoredPosition = p;
    };
    // The on and off buttons of a pair share one position, because the toggle handlers show one
    // and hide the other. Sound sits at x -150 and vibration at x 150.
    place(soundOffBtn, {-150.0f, 500.0f});
    place(soundOnBtn, {-150.0f, 500.0f});
    place(vibrateOffBtn, {150.0f, 500.0f});
    place(vibrateOnBtn, {150.0f, 500.0f});
    ShowPanel(settingOnBtn, false);
    ShowPanel(settingOffBtn, true);
    ShowPanel(settingMenuParent, true);
}

// Also called at the end of SkinHideBtnFunc, so closing the skins menu leaves the settings menu
// closed as well.
void GameplayManager::SettingMenuOffBtnFunc() {
    SoundsAndSfxHandler::CloseBtnSFXPlay();
    ShowPanel(settingOffBtn, false);
    ShowPanel(settingOnBtn, true);
    ShowPanel(settingMenuParent, false);
}

// Serves both the buttons and the set-up. A changed value is clicked, stored and saved; the part
// below runs in either case, so passing the current value just refreshes buttons and volume.
// Values other than 0 and 1 leave both untouched.
void GameplayManager::SoundOnAndOffBtnFunc(int musicValue) {
    if (musicValue != StaticChecks::musicOnOrOff) {
        SoundsAndSfxHandler::ButtonClickSFXPlay();
        StaticChecks::musicOnOrOff = musicValue;
        engine::Prefs::SetInt(SavedKeys::musicOnOrOff, musicValue);
    }
    if (StaticChecks::musicOnOrOff == 1) {
        ShowPanel(soundOnBtn, true);
        ShowPanel(soundOffBtn, false);
        engine::AudioListener::SetVolume(1.0f);
        // ToggleMute flips the state, so the current state is checked first. Without the check, a
        // set-up with sound already on would mute the effects.
        if (engine::Sfx::IsMuted()) engine::Sfx::ToggleMute();
    } else if (StaticChecks::musicOnOrOff == 0) {
        ShowPanel(soundOnBtn, false);
        ShowPanel(soundOffBtn, true);
        engine::AudioListener::SetVolume(0.0f);
        if (!engine::Sfx::IsMuted()) engine::Sfx::ToggleMute();
    }
}

void GameplayManager::VibrateOnAndOffBtnFunc(int vibrateValue) {
    if (vibrateValue != StaticChecks::vibrateOnOrOff) {
        SoundsAndSfxHandler::ButtonClickSFXPlay();
        StaticChecks::vibrateOnOrOff = vibrateValue;
        engine::Prefs::SetInt(SavedKeys::vibrateOnOrOff, vibrateValue);
    }
    // Runs even when the value has not changed, which is how the set-up gets the right button of
    // the pair on screen.
    if (vibrateValue == 1) {
        ShowPanel(vibrateOnBtn, true);
        ShowPanel(vibrateOffBtn, false);
    } else if (vibrateValue == 0) {
        ShowPanel(vibrateOnBtn, false);
        ShowPanel(vibrateOffBtn, true);
    }
}

void GameplayManager::RandomColorSkinBtnFunc(int randomSkinValue) {
    // The first call after a set-up comes from the set-up itself and stays silent; calls after it
    // are treated as presses and click.
    if (canInitCheckRandomColorSkin) {
        canInitCheckRandomColorSkin = false;
    } else {
        SoundsAndSfxHandler::ButtonClickSFXPlay();
    }
    if (randomSkinValue != StaticChecks::isRandomColorsSkinSelected) {
        StaticChecks::isRandomColorsSkinSelected = randomSkinValue;
    }
    ShowPanel(randomColorSkinWatchAdBlockerImage, false);
    if (randomSkinValue == 1) {
        ShowPanel(randomColorSkinOnBtn, true);
        ShowPanel(randomColorSkinOffBtn, false);
    } else if (randomSkinValue == 0) {
        ShowPanel(randomColorSkinOnBtn, false);
        ShowPanel(randomColorSkinOffBtn, true);
    }
}

// Goes through the toggle handler, so the selection, the button pair and the blocker image change
// together.
void GameplayManager::ColorfullSkinUnlockedFunc() { RandomColorSkinBtnFunc(1); }

// ---------------------------------------------------------------------------------------
// Skins and levels menus

namespace {
// The skins list starts at its top: its content goes back to height 0.
void ResetListHeight(const engine::Ref<GameObject>& content) {
    if (!content) return;
    // Only the height is reset; x and z are read back first so the list stays where it is
    // sideways.
    Vec3 p = content->transform()->position();
    content->transform()->SetPosition(Vec3(p.x, 0.0f, p.z));
}
}  // namespace

// Clears the main-screen buttons and texts out of the way of the skins menu. SkinHideBtnFunc is
// its counterpart, so an element hidden here has to be considered there too.
void GameplayManager::SkinShowBtnFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    ResetListHeight(skinMenuContentPosRefObj);
    ShowPanel(skinsMenuParent, true);
    ShowPanel(settingOnBtn, false);
    ShowPanel(settingOffBtn, false);
    ShowPanel(skinBtn, false);
    ShowPanel(colorFullSkinBtn, false);
    ShowPanel(tutorialTxt, false);
    ShowPanel(gameNameTxt, false);
}

void GameplayManager::SkinHideBtnFunc() {
    SoundsAndSfxHandler::CloseBtnSFXPlay();
    ResetListHeight(skinMenuContentPosRefObj);
    ShowPanel(skinsMenuParent, false);
    ShowPanel(settingOnBtn, true);
    ShowPanel(settingOffBtn, false);
    ShowPanel(skinBtn, true);
    ShowPanel(colorFullSkinBtn, false);
    // Uses the same limit as the set-up: on level 3 the hint comes back, on level 4 it stays
    // hidden. Showing it unconditionally would bring it up on levels where the set-up had removed
    // it.
    ShowPanel(tutorialTxt, StaticChecks::currentLevel <= kTapHintLastLevel);
    if (tutorialTxt) engine::Tween::Resume(tutorialTxt.get());
    ShowPanel(gameNameTxt, true);
    SettingMenuOffBtnFunc();
}

void GameplayManager::LevelsShowBtnFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    ShowPanel(levelsMenuParent, true);
}

void GameplayManager::LevelsHideBtnFunc() {
    SoundsAndSfxHandler::CloseBtnSFXPlay();
    ShowPanel(levelsMenuParent, false);
}

// ---------------------------------------------------------------------------------------
// Internet check

// The frame never waits on the network: the answer is the probe's last one (a probe is
// started at every set-up), and each question starts a fresh probe for the next. No answer
// yet counts as offline.
bool GameplayManager::HasInternetConnection() { return game::HasInternetConnection(); }

// ---------------------------------------------------------------------------------------
// Pop-up box

void GameplayManager::PopUpMsgParentEnableFunc(std::string purpose) {
    std::string text;
    if (purpose == "noInternet") {
        text = noInternetMsg;
    } else if (purpose == "adFail") {
        text = adFailMsg;
    } else if (purpose == "adNotReady") {
        text = adNotReadyMsg;
    } else if (purpose == "coinsAdded") {
        text = coinsAddedMsg;
    } else if (purpose == "levelSkipped") {
        text = levelSkipedMsg;
    } else if (purpose == "playerskinscomingsoon") {
        text = playerskinscomingsoonMsg;
    } else {
        // An unknown purpose still opens the box, with this text in it, so a misspelt key shows up
        // on screen.
        text = "parameter not match error!";
    }
    SetTextOf(popUpMsgTxt, text);
    ShowPanel(popUpMsgParent, true);

    // Handles whose close has already finished are dropped first, so the list holds closes that
    // are still waiting plus the one added next.
    std::erase_if(popUpAutoCloses_, [](const engine::CoroutineHandle& h) { return !h.running(); });
    popUpAutoCloses_.push_back(StartCoroutine(DelayGameplayManager("autoOffPopUpPanel", 5.0f)));
}

void GameplayManager::PopUpMsgParentDisableFunc() {
    ShowPanel(popUpMsgParent, false);
    // Every pending close belonged to a pop-up that is gone now; the one calling us (if any)
    // is among them and simply ends at its next wait.
    std::vector<engine::CoroutineHandle> pending;
    // The member list is emptied before anything is stopped, so the loop walks a local copy that
    // changes to popUpAutoCloses_ cannot disturb.
    pending.swap(popUpAutoCloses_);
    for (const engine::CoroutineHandle& h : pending) StopCoroutine(h);
}

// ---------------------------------------------------------------------------------------
// Timed actions

engine::Coroutine GameplayManager::DelayGameplayManager(std::string purpose, float delaytime) {
    // The purpose selects the action. The delay argument counts for "initialisation" and
    // "autoOffPopUpPanel"; "gameStart" and "autoDisablePlayerLifeBar" have fixed waits of one and
    // two seconds, whatever the caller passes.
    if (purpose == "initialisation") {
        ShowPanel(loadingScreenParent, true);
        isLoading = true;
        co_await engine::WaitForSeconds(delaytime);
        ShowPanel(loadingScreenParent, false);
        isLoading = false;
        // Level 1 skips the main menu. Play puts the loading screen back up, so the player waits
        // about two seconds in total: one here and one in "gameStart".
        if (StaticChecks::currentLevel == 1) PlayBtnFunc();
    } else if (purpose == "gameStart") {
        co_await engine::WaitForSeconds(1.0f);
        ShowPanel(loadingScreenParent, false);
        isLoading = false;
        // Control and walking are switched on together with the removal of the loading screen, so
        // the father does not set off while the player cannot see him.
        StaticChecks::canManualControl = true;
        HumanAnimController::walk = true;
    } else if (purpose == "autoDisablePlayerLifeBar") {
        // Life and boss state are read after the wait, not before it, so a hit taken during these
        // two seconds keeps the bar on screen.
        co_await engine::WaitForSeconds(2.0f);
        // The bar stays while his life is below full (and while the boss is fought).
        if (playerLifeAmount >= 1.0f && !Boss::fightOn) ShowPanel(playerLifeStatusBarParent, false);
    } else if (purpose == "autoOffPopUpPanel") {
        co_await engine::WaitForSeconds(delaytime);
        PopUpMsgParentDisableFunc();
    } else {
        // An unknown purpose ends at once without doing anything.
        co_return;
    }
    // The known actions last one frame longer. For an automatic close, this is the wait at which
    // it ends after PopUpMsgParentDisableFunc has stopped it from within.
    co_await engine::NextFrame();
}
