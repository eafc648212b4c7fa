// The game's scenes by build index, and the reload of the gameplay scene that every next,
// replay and level choice goes through.
#pragma once

#include "engine/core/Coroutine.h"

namespace game {

inline constexpr int kStartupScene = 0;
inline constexpr int kGameplayScene = 1;

// Loads the gameplay scene afresh; the caller starts it on a behaviour of its own.
engine::Coroutine ReloadGameplayScene();

// Whether the internet answers now (asking the probe again for next time); when it does not,
// the player is told so by the current gameplay scene.
bool HasInternetConnection();

}  // namespace game
