// What a level needs before anyone can win it, as far as its data can tell: the level checker
// runs these after the game's rules (LevelRules.h). Each problem points at the object of the
// file it is about.
//
//   - the walkable ground bakes, and the finish is reachable on that mesh from where the father
//     starts (the origin), taking the off-mesh links; a boss's path-blocker wall is left out,
//     since it falls when the boss does;
//   - there is a loose ball to pick up, reachable, and nearer the start than every hazard (the
//     father starts on one ball, and losing the last one ends the attempt);
//   - every off-mesh link has both ends on walkable ground;
//   - every hazard has what it needs: a guard a waypoint patrol whose points lie on the mesh and
//     can be walked to; a shooter and a boss their projectile and muzzle, and a detector in the
//     level to wake them; a boss its two poses and its wall; a pacing crowd "left" and "right"
//     markers to turn at;
//   - values a person would notice as wrong: scales above zero, objects within the level's
//     space, the finish between 10 m and 600 m from the start, a guard patrol that fits the
//     level, and what each kind's row of the hazard table (HazardKinds.h) requires.
#pragma once

#include "game/levels/LevelLoader.h"
#include "game/levels/LevelProblem.h"

namespace game::content {

// Builds the level once (switched off, in the current world: nothing of it wakes), bakes its
// walkable ground on a scratch surface, and removes both again.
LevelProblems CheckLevelWinnable(const LevelSpec& spec);

}  // namespace game::content
