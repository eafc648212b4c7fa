// The game's state as the scripted driver prints it: one JSON object per `dump`.
//
// Sections (names are a stable interface: extend, never rename):
//   "StaticChecks"     every field of StaticChecks by name
//   "prefs"            every saved key and its value
//   "GameplayManager"  collectedCoins, collectedItemAsCoin, rewardReachedByNumberX, can2xCoins,
//                      isLoading (null when the scene has no controller)
//   "active"           the controller's panel and button fields whose objects are active in the
//                      hierarchy, by field name, in declaration order
//   "texts"            the text of each of the controller's text widgets, by field name
//   "sounds"           clip names requested since the last dump, in order
//   "vibrations"       each vibration since the last dump: milliseconds, or "default"
//   "analytics"        progression events sent since the last dump:
//                      {"status", "progression01", "progression02"}
//   "progressBar", "camera", "obstacles"  what the play screen shows (StateDumpSections.h)
//   "enemies", "bossHealth", "lifeBar", "bossBar"  the hazards (see HazardDump.h)
#pragma once

#include <nlohmann/json.hpp>

namespace game {

// Adds the game's sections to `out`. Called by the driver after it has written frame, time,
// scene and log.
void DumpState(nlohmann::json& out);

// Forgets what earlier dumps reported, so the next one lists sounds, vibrations and events
// from now on (tests, a fresh session).
void ResetDumpMarks();

}  // namespace game
