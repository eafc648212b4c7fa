// The end of every attempt: the result screen, its four buttons, the rewarded-video purposes
// with their pass and fail handlers, banking the attempt's coins, the reload, and the
// analytics progression events.
#include "game/gameplay/GameplayManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/storage/Prefs.h"
#include "game/content/Scenes.h"
#include "game/core/SavedKeys.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/core/StaticChecks.h"
#include "game/player/PlayerController.h"
#include "game/progress/LevelStars.h"
#include "game/progress/SkinsHandler.h"
#include "game/services/AdManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
void ShowObjectOf(const engine::Ref<engine::Text>& t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}
void SetTextOf(const engine::Ref<engine::Text>& t, std::string value) {
    if (t) t->text = std::move(value);
}

// A stored coin count near the int range must not wrap around when an attempt is banked.
int SaturatingAdd(int a, int b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return int(sum);
}

void BankCollectedCoins(int collectedCoins) {
    StaticChecks::totalCoins = SaturatingAdd(StaticChecks::totalCoins, collectedCoins);
    engine::Prefs::SetInt(SavedKeys::totalCoins, StaticChecks::totalCoins);
}

void RaiseHighestUnlockedLevel() {
    StaticChecks::HighestUnlockedLevel = SaturatingAdd(StaticChecks::HighestUnlockedLevel, 1);
    engine::Prefs::SetInt(SavedKeys::HighestUnlockedLevel, StaticChecks::HighestUnlockedLevel);
}

}  // namespace

void GameplayManager::SendProgressionEvent(engine::ProgressionStatus status) {
    if (!StaticChecks::canCollectAnalyticsData || StaticChecks::isTestingWithTessik) return;
    engine::Analytics::SendProgression(status, engine::DeviceInfo::AppVersion(), std::to_string(StaticChecks::currentLevel));
}

void GameplayManager::LevelCompletedFunc() {
    SendProgressionEvent(engine::ProgressionStatus::Complete);

    ShowObjectOf(XPercentCompletedTxt, false);
    ShowObjectOf(passOrFailTxt, true);
    Show(skipLevelBtn, false);
    Show(replayBtn, false);
    Show(nextLevelBtn, true);
    Show(coins2xBtn, true);

    SetTextOf(collectedCoinsTxt, std::to_string(collectedCoins));

    if (StaticChecks::HighestUnlockedLevel == StaticChecks::currentLevel) RaiseHighestUnlockedLevel();

    SetTextOf(passOrFailTxt, "LEVEL " + std::to_string(StaticChecks::currentLevel) + " COMPLETED");
    // The result card's stars, kept for the level-select buttons.
    LevelStars::Record(StaticChecks::currentLevel, LevelStars::kCompletedStars);
    StaticChecks::canManualControl = false;
    Show(levelPassFailMenuParent, true);
    Show(replayBtn, false);

    // A completed level is the moment progress hands out its skins: the announcement then
    // greets the player on the result screen.
    if (SkinsHandler* skins = SkinsHandler::_instance()) skins->AutoSkinUnlockFunc();
}

void GameplayManager::GameoverCallFunc() {
    if (!StaticChecks::canCheckForGameOver) return;
    if (PlayerController* player = PlayerController::_instance()) player->GameOverAtPlayerSideFunc();
    GamePlayVibrate(100);
    StartCoroutine(GameOverFunc());
}

engine::Coroutine GameplayManager::GameOverFunc() {
    StaticChecks::canCheckForGameOver = false;
    StaticChecks::canManualControl = false;
    SendProgressionEvent(engine::ProgressionStatus::Fail);

    SetTextOf(passOrFailTxt, "TRY AGAIN");
    ShowObjectOf(passOrFailTxt, true);
    Show(nextLevelBtn, false);
    Show(replayBtn, true);
    const bool newestLevel = StaticChecks::currentLevel == StaticChecks::HighestUnlockedLevel;
    Show(skipLevelBtn, newestLevel);
    Show(coins2xBtn, !newestLevel);
    Show(levelPassFailMenuParent, true);

    co_await engine::WaitForSeconds(0.5f);
}

void GameplayManager::NextLevelBtnFunc() {
    Show(nextLevelBtn, false);
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    BankCollectedCoins(collectedCoins);
    StaticChecks::currentLevel = SaturatingAdd(StaticChecks::currentLevel, 1);
    StartCoroutine(LoadSceneCustom());
}

void GameplayManager::ReplayBtnFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    BankCollectedCoins(collectedCoins);
    StartCoroutine(LoadSceneCustom());
}

void GameplayManager::coins2XBtnFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    if (!HasInternetConnection() || !can2xCoins) return;
    can2xCoins = false;
    StaticChecks::rewardedVideAdsWatchPurpose = "coins2x";
    if (StaticChecks::testingKPINoAds) {
        Coins2XAdPassFunc();
    } else if (AdManager* ads = AdManager::_instance()) {
        ads->ShowRewardedVideoAdsFunc();
    }
}

void GameplayManager::Coins2XAdPassFunc() {
    collectedCoins = int(std::min<int64_t>(int64_t(collectedCoins) * 5, INT_MAX));
    SetTextOf(collectedCoinsTxt, std::to_string(collectedCoins));
    SetButtonInteractable(coins2xBtn, false);
    PopUpMsgParentEnableFunc("coinsAdded");
}

void GameplayManager::skipLevelBtnFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    if (!HasInternetConnection()) return;
    StaticChecks::rewardedVideAdsWatchPurpose = "skiplevel";
    if (StaticChecks::testingKPINoAds) {
        SkipLevelAdPassFunc();
    } else if (AdManager* ads = AdManager::_instance()) {
        ads->ShowRewardedVideoAdsFunc();
    }
}

void GameplayManager::SkipLevelAdPassFunc() {
    SetButtonInteractable(coins2xBtn, false);
    RaiseHighestUnlockedLevel();
    NextLevelBtnFunc();
}

void GameplayManager::AdFailFunc() {
    const std::string& purpose = StaticChecks::rewardedVideAdsWatchPurpose;
    if (purpose == "coins2x" || purpose == "skiplevel") {
        PopUpMsgParentEnableFunc("adFail");
    } else {
        engine::Debug::Log("ad Failed Calls for some other purpose");
    }
}

engine::Coroutine GameplayManager::LoadSceneCustom() {
    auto op = engine::World::Current().LoadSceneAsync(game::kGameplayScene);
    while (!op->isDone) co_await engine::NextFrame();
}
