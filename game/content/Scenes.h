// The game's scenes by build index: 0 is start-up, 1 is gameplay.
#pragma once

#include "game/core/SceneNumbers.h"

namespace game {

// Registers the start-up and gameplay scenes with the current world.
void RegisterScenes();

}  // namespace game
