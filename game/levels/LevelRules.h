// The game's own rules for a level, beyond what the file format can say: what the level flow
// and the finish expect to find in every placed level. The level checker runs these on every
// file; a level that breaks one still loads, but plays wrong.
#pragma once

#include "game/levels/LevelLoader.h"
#include "game/levels/LevelProblem.h"

namespace game::content {

// Builds the level once (inactive, in the current world, removed again) and checks it:
//   - the root's last child is named "Level_End_Mini_Game_Parent" (the end-area switches look
//     only there);
//   - an object tagged "Finish" and one tagged "levelend" exist;
//   - names that look like multiplier gates are "2x" to "25x";
//   - at most one LevelsVariables, with as many kid spots (allKidsPosRefs) as kids, none empty;
//   - progress triggers (tagged "levelprogress", each with a LevelProgress): none or at least
//     two, and a LevelProgressTriggers record lists them with its 100 % mark.
LevelProblems CheckLevelRules(const LevelSpec& spec);
// The same on a level someone has built already (with its trace).
LevelProblems CheckLevelRules(const LevelSpec& spec, engine::GameObject* root, const BuildTrace& trace);

}  // namespace game::content
