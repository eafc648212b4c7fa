// The game's scenes by build index: 0 is start-up, 1 is gameplay.
#pragma once

namespace game {

inline constexpr int kStartupScene = 0;
inline constexpr int kGameplayScene = 1;

// Registers the start-up and gameplay scenes with the current world.
void RegisterScenes();

}  // namespace game
