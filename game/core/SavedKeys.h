// The keys of the saved integers. The settings and progress keys are the names of their
// StaticChecks fields; skin unlocks are "isSkinsUnlocked" followed by the skin number.
#pragma once

#include <string>

namespace SavedKeys {
inline constexpr const char* musicOnOrOff = "musicOnOrOff";
inline constexpr const char* vibrateOnOrOff = "vibrateOnOrOff";
inline constexpr const char* HighestUnlockedLevel = "HighestUnlockedLevel";
inline constexpr const char* totalCoins = "totalCoins";
inline constexpr const char* currentSelectedSkin = "currentSelectedSkin";
inline constexpr const char* isAllSkinsUnlocked = "isAllSkinsUnlocked";

// "isSkinsUnlocked1", "isSkinsUnlocked2", ... (decimal, no leading zeros).
inline std::string isSkinsUnlocked(int skinNumber) { return "isSkinsUnlocked" + std::to_string(skinNumber); }
// "levelStars1", "levelStars2", ...: the most stars the result screen gave that level (0..3).
inline std::string levelStars(int levelNumber) { return "levelStars" + std::to_string(levelNumber); }
}  // namespace SavedKeys
