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

#include "engine/navigation/NavMeshBakeResult.h"
#include "game/levels/LevelLoader.h"
#include "game/levels/LevelProblem.h"

#include <functional>
#include <vector>

namespace engine {
class NavMeshSurface;
}

namespace game::content {

// The walkable ground the rules judge a level on: the NavMeshSources and OffMeshLinks of the
// switched-on objects under `root`, copied under `into` as they stand in the world (so a bake
// there sees them whether or not the level itself is switched on), except a boss's
// path-blocker wall's, which falls when the boss does.
struct JudgedLink {
    engine::GameObject* owner;
    engine::Vec3 start, end;
};
struct JudgedGround {
    std::vector<JudgedLink> links;
    bool bossWallDown = false;  // judged with a boss's wall taken away
};
JudgedGround CopyJudgedGround(engine::GameObject* root, engine::Transform* into);

// Builds the level once (switched off, in the current world: nothing of it wakes), bakes its
// walkable ground on a scratch surface, and removes both again.
LevelProblems CheckLevelWinnable(const LevelSpec& spec);

// A level someone has built already (switched on or off) with its trace, and its judged ground
// (CopyJudgedGround) baked: the checks run on it instead of building and baking their own.
struct BuiltLevel {
    engine::GameObject* root = nullptr;
    const BuildTrace* trace = nullptr;
    engine::NavMeshBakeResult bake;
    JudgedGround ground;
    // The surface baked and the object its copies stand under: some rules bake it again with
    // more in it (gates shut) and put it back as it was.
    engine::NavMeshSurface* surface = nullptr;
    engine::Transform* scratch = nullptr;
};
LevelProblems CheckLevelWinnable(const LevelSpec& spec, const BuiltLevel& built);
// Builds the level switched off with its judged ground baked on a scratch surface, hands both
// to `check`, and removes them again (the scene's own walkable ground back in use).
void WithBuiltLevel(const LevelSpec& spec, const std::function<void(const BuiltLevel&)>& check);

}  // namespace game::content
