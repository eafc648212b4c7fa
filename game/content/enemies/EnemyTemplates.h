// The templates of the level's enemies, their projectiles and the props around them, in the
// engine's template registry under these names:
//
//   "guard"        a patrolling guard. Root "Guard"; child 0 "SmallEnemy", the live guard
//                  (tag "Enemy": SmallEnemyController, the "rig.guard" figure with its animator,
//                  a NavMeshAgent with AI_Brain and AI_Offmesh, a capsule collider), whose
//                  direct child "enemyRange" (tag "enemyrange") is the firing range: a trigger
//                  sphere with the translucent disc "rangeDisc" (enemyRangeObj) and the caution
//                  marker "caution" ("!", hidden); child 1 "SmallEnemyRagdoll", switched off:
//                  SmallEnemyRegdoll, a rigid body and a box collider.
//   "meleeEnemy"   EnemyController on the "rig.meleeEnemy" figure: a solid capsule and a
//                  trigger sphere that senses the father.
//   "shooter"      a stationary gunman (tag "enemyai"): Enemy_Ai_Custom_CK, a solid box, a
//                  guard figure in its firing pose and a muzzle firing "enemyBullet".
//   "boss"         root "BossArena": child "Boss" (tag "boss", a trigger box, a big figure,
//                  a muzzle firing "bossBullet"), child "pathBlockerWall" (a solid wall that
//                  is baked as an obstacle until the boss dies).
//   "enemyBullet", "bossBullet"  enemy projectiles (tag "enemybullet"): a solid sphere on a
//                  weightless dynamic body, so they strike kinematic and static things alike.
//   "playerBullet" the father's projectile (tag "playerbullet"): Bullet on a dynamic sphere.
//   "grenade"      Grenade with a trigger sphere.
//   "sweeper"      DestroyDragable on a kinematic wall swinging side to side (SweepMotion).
//   "detector"     ObjectDetector: a kinematic trigger box carried ahead of the father.
//   "barrier"      StopEnemy on a solid, invisible wall.
//   "waypoints"    PathBuilder_KW with three waypoint children (a triangle 6 m across).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace game::enemies {

inline constexpr const char* kGuardTemplate = "guard";
inline constexpr const char* kMeleeEnemyTemplate = "meleeEnemy";
inline constexpr const char* kShooterTemplate = "shooter";
inline constexpr const char* kBossTemplate = "boss";
inline constexpr const char* kEnemyBulletTemplate = "enemyBullet";
inline constexpr const char* kBossBulletTemplate = "bossBullet";
inline constexpr const char* kPlayerBulletTemplate = "playerBullet";
inline constexpr const char* kGrenadeTemplate = "grenade";
inline constexpr const char* kSweeperTemplate = "sweeper";
inline constexpr const char* kDetectorTemplate = "detector";
inline constexpr const char* kBarrierTemplate = "barrier";
inline constexpr const char* kWaypointsTemplate = "waypoints";

// The range of a guard, in metres: the disc and the trigger sphere.
inline constexpr float kGuardRange = 3.5f;

// Registers every template above (and the rigs they use). Safe to call again.
void RegisterEnemyTemplates();

// The builders behind them.
engine::GameObject* BuildGuard(engine::Transform* parent);
engine::GameObject* BuildMeleeEnemy(engine::Transform* parent);
engine::GameObject* BuildShooter(engine::Transform* parent);
engine::GameObject* BuildBoss(engine::Transform* parent);
engine::GameObject* BuildEnemyBullet(engine::Transform* parent, bool boss);
engine::GameObject* BuildPlayerBullet(engine::Transform* parent);
engine::GameObject* BuildGrenade(engine::Transform* parent);
engine::GameObject* BuildSweeper(engine::Transform* parent);
engine::GameObject* BuildDetector(engine::Transform* parent);
engine::GameObject* BuildBarrier(engine::Transform* parent);
engine::GameObject* BuildWaypoints(engine::Transform* parent);

// The patrol and aim colours of a guard's range disc (translucent).
engine::Color GuardPatrolColor();
engine::Color GuardAimColor();

}  // namespace game::enemies
