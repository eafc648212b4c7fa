// The templates a level is made of (the father, his ball stack, the kids and their cage,
// coins, balls, gates, obstacles, the reward area, the cameras) and the level-file component
// types of the behaviours they carry. RegisterPrefabs() puts them in engine::Templates and in
// the level files' component registry; call it before level files are loaded.
//
// Object trees (names are stable: level files and LevelsVariables refer to them by path):
//
//   "father"        "Player" (tag "Player"): PlayerController, NavMeshAgent, LineRenderer,
//                   kinematic Rigidbody, trigger BoxCollider
//                     "Father"      the model on rig.father: HumanAnimController, Animator,
//                                   BoxCollider, Rigidbody (held still until he dies), the skin
//                     "Stack"       StackController, BallStackLayout
//                       "ballSpawnPosRef", "stackBase", then the balls ("StackBall", "innerball")
//                     "ClickMarker" the destination marker, hidden
//   "stack"         a "Stack" as above with one ball (the father template makes its own)
//   "stackBall"     a stacked ball: solid sphere, kinematic body, Ball_Controller
//   "ball"          a loose ball to pick up (tag "ball", trigger)
//   "coin"          a coin (tag "coin", trigger, CoinHandler)
//   "coinRow"       five coins in a line along +z, 1.6 m apart
//   "coinArc"       seven coins on an arc across the track (a swerve)
//   "coinGroup"     PerfectCoin over six coins in a line; the last is named "perfectcoin"
//   "coinFly2d"     the flying coin image of the coin counter (a UI object for the canvas)
//   "gate.red", "gate.green", "gate.blue"
//                   a coloured gate: ObstacleAnimController on rig.gate; its leaves ("door",
//                   "door2") carry trigger boxes tagged "obstacle", so a closed gate knocks a
//                   ball off the stack
//   "obstacle.bar"  a low bar across the track at ball height (tag "obstacle")
//   "obstacle.spikes"  a strip of spikes on the ground (tag "obstacle")
//   "multiplierGate.N" (N from 2 to 25)
//                   a reward gate named "Nx" (trigger)
//   "cage", "cage.1" .. "cage.4"
//                   the kids' cage (rig.cageDoor, Cagedoor) with 3 (or 1..4) kids under
//                   "kids": "kids/Kid0", "kids/Kid1", ...
//   "kid.0" .. "kid.3"  a kid on its own: KidAnimController, NavMeshAgent, kinematic body
//   "finishArea", "finishArea.1" .. "finishArea.4"
//                   "Level_End_Mini_Game_Parent", the reward area, 26 m long and 24 m wide
//                   from its origin toward +z (put it last among the level's children):
//                     "ground", "levelEnd" (tag "levelend"), "rewardGates" (FinishRewardManager
//                     over five gates "2x", "3x", "5x", "10x", "20x"), "showConfetti",
//                     "Finish", "kidPlace0".."kidPlace3", "Cage" (with 3 or 1..4 kids:
//                     "Cage/kids/Kid0", ...), side walls
//   "marker"        the destination marker alone
//   "camera.follow" the main camera (tag "MainCamera"): Camera, CameraFollow
//   "camera.orbit"  the finish camera: Camera (off), RotateAround
//
// Trigger-only objects (coins, balls, gates, the reward area's triggers) and the father sit
// in the ignore-raycast layer, so a tap goes through them to the ground behind.
#pragma once

#include "game/content/prefabs/PrefabNames.h"

namespace game::prefabs {

// Registers every template of PrefabNames.h and the component types of the player's, the
// characters', the camera's and the collectables' behaviours. Safe to call again.
void RegisterPrefabs();
void RegisterPrefabTemplates();
void RegisterPrefabComponentTypes();

}  // namespace game::prefabs
