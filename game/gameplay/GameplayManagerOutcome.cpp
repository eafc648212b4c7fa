// The end of every attempt: the result screen, its four buttons, the rewarded-video purposes
// with their pass and fail handlers, banking the attempt's coins, the reload, and the
// analytics progression events.
#include "game/gameplay/GameplayManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/storage/Prefs.h"
#include "game/behaviours/effects/HitFlash.h"
#include "game/characters/HumanAnimController.h"
#include "game/core/SceneNumbers.h"
#include "game/core/SavedKeys.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/core/StaticChecks.h"
#include "game/player/PlayerController.h"
#include "game/progress/LevelProgressHandler.h"
#include "game/progress/LevelStars.h"
#include "game/progress/StarRating.h"
#include "game/progress/SkinsHandler.h"
#include "game/services/AdManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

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

// The rewarded video asked for by a result-screen button and not settled yet. Its reward can
// arrive after the player has left that result screen (networks may tell the reward after the
// close, and Replay may be pressed in between): it still belongs to the attempt that asked,
// never to the one playing when it lands. Kept across scene reloads.
struct RewardRequest {
    engine::Ref<GameplayManager> asker;  // the attempt that pressed (gone after its reload)
    bool pending = false;
    bool banked = false;  // that attempt left its result screen and banked its coins
    int coins = 0;        // the coins it banked then (what the x5 multiplies)
};

RewardRequest& PendingReward() {
    static RewardRequest r;
    return r;
}

}  // namespace

void GameplayManager::ForgetRewardRequest() { PendingReward() = {}; }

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
    Show(coins2xBtn, HasCoinsToMultiply());

    SetTextOf(collectedCoinsTxt, std::to_string(collectedCoins));

    if (StaticChecks::HighestUnlockedLevel == StaticChecks::currentLevel) RaiseHighestUnlockedLevel();

    SetTextOf(passOrFailTxt, "LEVEL " + std::to_string(StaticChecks::currentLevel) + " COMPLETED");
    // The result card's stars and why, the best of them kept for the level-select buttons.
    const game::progress::AttemptRecord& played = game::progress::attempt;
    const game::progress::StarResult rated = game::progress::RateFinish(
        {.ballsKept = std::max(0, played.ballsAtFinish), .mostBalls = played.mostBalls, .hurt = played.hurt});
    LevelStars::lastEarned = rated.stars;
    LevelStars::Record(StaticChecks::currentLevel, rated.stars);
    SetTextOf(XPercentCompletedTxt, rated.reason);
    ShowObjectOf(XPercentCompletedTxt, true);
    StaticChecks::canManualControl = false;
    Show(levelPassFailMenuParent, true);
    Show(replayBtn, false);

    // A completed level is the moment progress hands out its skins: the announcement then
    // greets the player on the result screen.
    if (SkinsHandler* skins = SkinsHandler::_instance()) skins->AutoSkinUnlockFunc();
}

const char* GameplayManager::FailWordsFor(float progress) {
    if (progress >= 0.67f) return "SO CLOSE!";
    if (progress >= 0.34f) return "HALFWAY THERE!";
    return "GOOD TRY!";
}

void GameplayManager::GameoverCallFunc() {
    if (!StaticChecks::canCheckForGameOver) return;
    // One outcome per attempt: once the father has reached the finish nothing can kill him
    // (a guard's late blow, a ball lost on the way to the result screen).
    if (StaticChecks::isLevelFinish) {
        engine::Debug::Log("the level is already finished; the game over is ignored");
        return;
    }
    deathBeat_ = false;
    if (PlayerController* player = PlayerController::_instance()) {
        deathBeat_ = !player->isDying();
        player->GameOverAtPlayerSideFunc();
    }
    GamePlayVibrate(100);
    StartCoroutine(GameOverFunc());
}

engine::Coroutine GameplayManager::GameOverFunc() {
    StaticChecks::canCheckForGameOver = false;
    StaticChecks::canManualControl = false;
    SendProgressionEvent(engine::ProgressionStatus::Fail);

    if (deathBeat_) {
        // The cause shows before the verdict: he flashes, the camera jolts, and the world
        // slows while he falls.
        deathBeat_ = false;
        if (HumanAnimController* model = HumanAnimController::_instance()) {
            HitFlash* flash = model->GetComponent<HitFlash>();
            if (!flash) flash = model->gameObject()->AddComponent<HitFlash>();
            flash->seconds = kDeathBeatSeconds * kDeathSlowMotion;
            flash->Flash();
        }
        ShakeMainCameraFunc();
        engine::Time::SetTimeScale(kDeathSlowMotion);
        co_await engine::WaitForSeconds(kDeathBeatSeconds * kDeathSlowMotion);
        if (engine::Time::timeScale() == kDeathSlowMotion) engine::Time::SetTimeScale(1.0f);
    }

    SetTextOf(passOrFailTxt, "TRY AGAIN");
    ShowObjectOf(passOrFailTxt, true);
    float progress = 0.0f;
    if (LevelProgressHandler* bar = LevelProgressHandler::_instance()) {
        if (bar->levelProgressBarFillImage) progress = bar->levelProgressBarFillImage->fillAmount();
    }
    SetTextOf(XPercentCompletedTxt, FailWordsFor(progress));
    Show(nextLevelBtn, false);
    Show(replayBtn, true);
    const bool newestLevel = StaticChecks::currentLevel == StaticChecks::HighestUnlockedLevel;
    Show(skipLevelBtn, newestLevel);
    Show(coins2xBtn, !newestLevel && HasCoinsToMultiply());
    Show(levelPassFailMenuParent, true);

    co_await engine::WaitForSeconds(0.5f);
}

// Five times nothing is nothing: an attempt without coins is not offered an ad for them.
bool GameplayManager::HasCoinsToMultiply() const { return collectedCoins > 0; }

// Two presses can land before the scene swaps (a double tap, a slow load); each would bank
// the coins again.
bool GameplayManager::BeginLeavingResultScreen() {
    if (leavingResultScreen_) {
        engine::Debug::Log("the result screen is already being left; the press is ignored");
        return false;
    }
    leavingResultScreen_ = true;
    return true;
}

bool GameplayManager::OwnsRewardRequest() const {
    return !PendingReward().pending || (PendingReward().asker.get() == this && !leavingResultScreen_);
}

void GameplayManager::AskedForReward() { PendingReward() = {engine::Ref<GameplayManager>(this), true, false, 0}; }

void GameplayManager::BankThisAttempt() {
    BankCollectedCoins(collectedCoins);
    if (PendingReward().pending && PendingReward().asker.get() == this) {
        PendingReward().banked = true;
        PendingReward().coins = collectedCoins;
    }
}

void GameplayManager::GoToNextLevel() {
    Show(nextLevelBtn, false);
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    BankThisAttempt();
    StaticChecks::currentLevel = SaturatingAdd(StaticChecks::currentLevel, 1);
    StartCoroutine(LoadSceneCustom());
}

void GameplayManager::NextLevelBtnFunc() {
    if (!BeginLeavingResultScreen()) return;
    GoToNextLevel();
}

void GameplayManager::ReplayBtnFunc() {
    if (!BeginLeavingResultScreen()) return;
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    BankThisAttempt();
    StartCoroutine(LoadSceneCustom());
}

bool GameplayManager::AskForRewardedVideo() {
    AdManager* ads = AdManager::_instance();
    if (ads && ads->ShowRewardedVideoAdsFunc()) return true;
    if (!ads) engine::Debug::Log("no ad manager exists; the rewarded video cannot be shown");
    PopUpMsgParentEnableFunc("adNotReady");
    return false;
}

void GameplayManager::coins2XBtnFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    if (!HasInternetConnection() || !can2xCoins) return;
    can2xCoins = false;
    StaticChecks::rewardedVideAdsWatchPurpose = "coins2x";
    AskedForReward();
    if (StaticChecks::testingKPINoAds) {
        Coins2XAdPassFunc();
    } else if (!AskForRewardedVideo()) {
        PendingReward() = {};
        can2xCoins = true;  // nothing was shown: the offer stands for a later press
    }
}

void GameplayManager::Coins2XAdPassFunc() {
    if (!OwnsRewardRequest()) {
        // The attempt that watched has left its result screen and banked its coins once: the
        // other four fifths go straight to the bank. This attempt's own offer is untouched.
        const RewardRequest asked = std::exchange(PendingReward(), {});
        if (asked.banked) {
            const int extra = int(std::clamp<int64_t>(int64_t(asked.coins) * 4, INT_MIN, INT_MAX));
            BankCollectedCoins(extra);
            engine::Debug::Log("a coins reward arrived after its attempt was left; its " + std::to_string(extra) +
                               " extra coins were banked");
        } else {
            engine::Debug::Log("a coins reward arrived for an attempt that never banked its coins; nothing to multiply");
        }
        return;
    }
    PendingReward() = {};
    collectedCoins = int(std::min<int64_t>(int64_t(collectedCoins) * 5, INT_MAX));
    SetTextOf(collectedCoinsTxt, std::to_string(collectedCoins));
    SetButtonInteractable(coins2xBtn, false);
    PopUpMsgParentEnableFunc("coinsAdded");
}

void GameplayManager::skipLevelBtnFunc() {
    SoundsAndSfxHandler::ButtonClickSFXPlay();
    if (!HasInternetConnection()) return;
    StaticChecks::rewardedVideAdsWatchPurpose = "skiplevel";
    AskedForReward();
    if (StaticChecks::testingKPINoAds) {
        SkipLevelAdPassFunc();
    } else if (!AskForRewardedVideo()) {
        PendingReward() = {};
    }
}

void GameplayManager::SkipLevelAdPassFunc() {
    if (!OwnsRewardRequest()) {
        // Watched in an attempt the player has left (by Replay): the level he watched for is
        // unlocked, and he stays where he chose to be.
        PendingReward() = {};
        StaticChecks::canShowLevelSkipPopup = false;
        RaiseHighestUnlockedLevel();
        engine::Debug::Log("a skip-level reward arrived after its attempt was left; the next level is unlocked");
        return;
    }
    PendingReward() = {};
    if (!BeginLeavingResultScreen()) return;
    SetButtonInteractable(coins2xBtn, false);
    RaiseHighestUnlockedLevel();
    GoToNextLevel();
}

void GameplayManager::AdFailFunc() {
    const std::string& purpose = StaticChecks::rewardedVideAdsWatchPurpose;
    if (purpose == "coins2x" || purpose == "skiplevel") {
        const bool ours = OwnsRewardRequest();
        PendingReward() = {};
        if (ours) {
            PopUpMsgParentEnableFunc("adFail");
        } else {
            // The screen that asked is gone; this one has nothing to do with that ad.
            engine::Debug::Log("a rewarded video of an attempt already left gave no reward");
        }
    } else {
        engine::Debug::Log("ad Failed Calls for some other purpose");
    }
}

void GameplayManager::AdNotShownFunc() {
    if (!OwnsRewardRequest()) return;
    if (StaticChecks::rewardedVideAdsWatchPurpose == "coins2x") can2xCoins = true;
}

engine::Coroutine GameplayManager::LoadSceneCustom() { return game::ReloadGameplayScene(); }
