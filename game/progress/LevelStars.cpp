/*
 * Keeps one saved star count per level, clamped on both reading and writing; level numbers below 1
 * have no record.
 */
#include "game/progress/LevelStars.h"

#include "engine/storage/Prefs.h"
#include "game/core/SavedKeys.h"

#include <algorithm>

namespace LevelStars {

int Earned(int levelNumber) {
    if (levelNumber < 1) return 0;
    return std::clamp(engine::Prefs::GetInt(SavedKeys::levelStars(levelNumber), 0), 0, kMaxStars);
}

void Record(int levelNumber, int stars) {
    if (levelNumber < 1) return;
    stars = std::clamp(stars, 0, kMaxStars);
    // An equal result stops here too, so the store is written only on improvement.
    if (stars <= Earned(levelNumber)) return;
    engine::Prefs::SetInt(SavedKeys::levelStars(levelNumber), stars);
}

}  // namespace LevelStars
