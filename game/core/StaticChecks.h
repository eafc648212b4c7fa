// The game's global state: settings, progress and the flags that gate a level's flow. It
// belongs to no scene, so it outlives every reload of the gameplay scene. Start-up fills the
// saved values from the store; from then on gameplay code reads and writes these directly.
#pragma once

#include <string>

struct StaticChecks {
    static inline bool platformAndroid = false;
    static inline bool platformIOS = false;
    static inline bool platformEditor = true;  // true until the start-up scene has run
    static inline std::string deviceGraphicApi = "none";

    static inline int musicOnOrOff = 1;
    static inline int vibrateOnOrOff = 1;
    static inline int totalCoins = 0;
    static inline int totalLevelsInThisGame = 100;
    static inline int currentLevel = 0;
    static inline int HighestUnlockedLevel = 1;
    static inline int currentSelectedSkin = 0;
    static inline int isAllSkinsUnlocked = 0;
    static inline int isRandomColorsSkinSelected = 0;  // never saved: each launch starts plain

    static inline bool isLevelFinish = false;
    static inline bool canCheckForGameOver = true;
    static inline bool enemyHitted = false;
    static inline bool canManualControl = false;
    static inline bool canShowLevelSkipPopup = false;

    static inline std::string rewardedVideAdsWatchPurpose = "null";

    // Build settings.
    static inline bool canCollectAnalyticsData = true;
    static inline bool isTestingWithTessik = false;
    static inline bool testingKPINoAds = false;

    // Back to the values the app starts with (tests and the driver start sessions afresh).
    static void ResetToLaunchValues() {
        platformAndroid = false;
        platformIOS = false;
        platformEditor = true;
        deviceGraphicApi = "none";
        musicOnOrOff = 1;
        vibrateOnOrOff = 1;
        totalCoins = 0;
        totalLevelsInThisGame = 100;
        currentLevel = 0;
        HighestUnlockedLevel = 1;
        currentSelectedSkin = 0;
        isAllSkinsUnlocked = 0;
        isRandomColorsSkinSelected = 0;
        isLevelFinish = false;
        canCheckForGameOver = true;
        enemyHitted = false;
        canManualControl = false;
        canShowLevelSkipPopup = false;
        rewardedVideAdsWatchPurpose = "null";
        canCollectAnalyticsData = true;
        isTestingWithTessik = false;
        testingKPINoAds = false;
    }
};
