#include "game/core/Initialiser.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/storage/Prefs.h"
#include "game/core/SceneNumbers.h"
#include "game/core/SavedKeys.h"
#include "game/core/StaticChecks.h"

#include <string>

namespace {

// On/off settings are 0 or 1; anything else would leave both buttons of a toggle showing.
int LoadSwitch(const char* key) {
    const int v = engine::Prefs::GetInt(key, 1);
    if (v == 0 || v == 1) return v;
    engine::Debug::Log(std::string("Saved value ") + key + "=" + std::to_string(v) +
                       " is not 0 or 1; using 1 (on). Switch the setting in the menu to store a valid value.");
    return 1;
}

int LoadHighestLevel() {
    const int v = engine::Prefs::GetInt(SavedKeys::HighestUnlockedLevel, 1);
    if (v >= 1 && v <= Initialiser::kHighestLevelAccepted) return v;
    const int used = v < 1 ? 1 : Initialiser::kHighestLevelAccepted;
    engine::Debug::Log("Saved value HighestUnlockedLevel=" + std::to_string(v) + " is outside 1.." +
                       std::to_string(Initialiser::kHighestLevelAccepted) + "; playing from level " +
                       std::to_string(used) + ". Completing a level stores a valid value again.");
    return used;
}

// A bank below zero would be shown and would swallow the next level's coins.
int LoadTotalCoins() {
    const int v = engine::Prefs::GetInt(SavedKeys::totalCoins, 0);
    if (v >= 0) return v;
    engine::Debug::Log("Saved value totalCoins=" + std::to_string(v) +
                       " is negative; counting from 0 coins. The next banked coins store a valid value.");
    return 0;
}

// The father wears the selection from the first frame, long before the skins menu is ever
// opened: a skin that was never bought must not be worn in the meantime.
int LoadSelectedSkin() {
    const int v = engine::Prefs::GetInt(SavedKeys::currentSelectedSkin, 0);
    if (v < 0) {
        engine::Debug::Log("Saved value currentSelectedSkin=" + std::to_string(v) +
                           " is negative; using the default skin 0. Selecting a skin stores a valid value.");
        return 0;
    }
    // Any non-zero unlock flag means owned, as the skins menu reads it.
    if (v > 0 && engine::Prefs::GetInt(SavedKeys::isSkinsUnlocked(v), 0) == 0) {
        engine::Debug::Log("Saved value currentSelectedSkin=" + std::to_string(v) +
                           " names a skin that is not unlocked; using the default skin 0. Selecting a skin stores "
                           "a valid value.");
        return 0;
    }
    return v;
}

}  // namespace

void Initialiser::Awake() { InisialisationFunc(); }

void Initialiser::InisialisationFunc() {
    StaticChecks::musicOnOrOff = LoadSwitch(SavedKeys::musicOnOrOff);
    StaticChecks::vibrateOnOrOff = LoadSwitch(SavedKeys::vibrateOnOrOff);
    StaticChecks::HighestUnlockedLevel = LoadHighestLevel();
    StaticChecks::currentLevel = StaticChecks::HighestUnlockedLevel;
    StaticChecks::totalCoins = LoadTotalCoins();
    StaticChecks::currentSelectedSkin = LoadSelectedSkin();
    StaticChecks::isAllSkinsUnlocked = engine::Prefs::GetInt(SavedKeys::isAllSkinsUnlocked, 0);
    StaticChecks::canShowLevelSkipPopup = false;

    if (analyticsObj) {
        analyticsObj->SetActive(StaticChecks::canCollectAnalyticsData && !StaticChecks::isTestingWithTessik);
    }

    platformDetectorFunc();
}

void Initialiser::platformDetectorFunc() {
    // Exactly one flag is set. iOS builds say so; every other build, the desktop included,
    // behaves as the Android build: its store links are real addresses and the weak-device
    // rule can be exercised by overriding the reported graphics version.
#if defined(__APPLE__) && defined(BRIMVALE_IOS)
    StaticChecks::platformEditor = false;
    StaticChecks::platformIOS = true;
    StaticChecks::platformAndroid = false;
#else
    StaticChecks::platformEditor = false;
    StaticChecks::platformIOS = false;
    StaticChecks::platformAndroid = true;
#endif

    StaticChecks::deviceGraphicApi = engine::DeviceInfo::GraphicsVersion();
    if (StaticChecks::deviceGraphicApi.find("OpenGL ES 2.0") != std::string::npos) {
        engine::Time::SetFixedDeltaTime(engine::Time::timeScale() * 0.04f);
    }

    StartCoroutine(LoadSceneCustom());
}

engine::Coroutine Initialiser::LoadSceneCustom() {
    auto op = engine::World::Current().LoadSceneAsync(game::kGameplayScene);
    while (!op->isDone) co_await engine::NextFrame();
}

void Initialiser::Update() {
    if (!loadingText) return;
    loadingText->text = "Loading...";
    // It breathes between full and a little over half, never fading out on the purple.
    loadingText->color =
        loadingText->color.WithAlpha(kLoadingFaintest + (1.0f - kLoadingFaintest) * engine::Mathf::PingPong(engine::Time::time(), 1.0f));
}
