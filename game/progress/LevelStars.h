// The stars a player has earned on each level: the result screen's stars, kept in the save at
// their best, and shown on the level-select buttons. A level never completed has none.
#pragma once

namespace LevelStars {

inline constexpr int kMaxStars = 3;
// A completed level's result screen shows every star; a failed attempt's shows none.
inline constexpr int kCompletedStars = 3;
// The stars of the attempt just completed (1..3, see StarRating.h), for the result card.
inline int lastEarned = kCompletedStars;

// The stars saved for `levelNumber` (0 when it was never completed), clamped to 0..3.
int Earned(int levelNumber);
// Keeps `stars` for the level when it beats what is saved; a worse result changes nothing.
void Record(int levelNumber, int stars);

}  // namespace LevelStars
