// The animation state machines of the game's characters and props. Each has exactly the bool
// parameters its driver sets:
//   Father()        father and kids: "walking", "slide", "jump", "die", "dance0".."dance3",
//                   "kick1", "kick2", "walk"
//   Guard()         small enemy: "aim"
//   MeleeEnemy()    "walk", "gethit", "die", "attack"
//   CrowdPacing()   "left", "right", "dead", "diveright", "diveleft", "talk", "dance1".."dance4",
//                   "fail1", "fail2"
//   CrowdDancing()  "idledance1".."idledance7", "fallback1", "fallback2"
//   Obstacle()      "open", "close"
//   Cage()          "open"
// One shared instance each.
#pragma once

#include "engine/animation/AnimatorController.h"

namespace game::rigs::Controllers {

engine::AnimatorControllerRef Father();
engine::AnimatorControllerRef Guard();
engine::AnimatorControllerRef MeleeEnemy();
engine::AnimatorControllerRef CrowdPacing();
engine::AnimatorControllerRef CrowdDancing();
engine::AnimatorControllerRef Obstacle();
engine::AnimatorControllerRef Cage();

}  // namespace game::rigs::Controllers
