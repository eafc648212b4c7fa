// The game's state as the scripted driver prints it: one JSON object per `dump`.
#pragma once

#include <nlohmann/json.hpp>

namespace game {

// Adds the game's sections (StaticChecks, prefs, GameplayManager, ...) to `out`.
// Called by the driver after it has written frame, time, scene and log.
void DumpState(nlohmann::json& out);

}  // namespace game
