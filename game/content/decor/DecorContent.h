// The level-file component types of the small scene behaviours (spinning and sliding
// decorations, floating texts, frame-rate counters, path movers) and the crowd characters,
// plus the crowd templates. Each type is named after its behaviour and takes the behaviour's
// public fields under their own names, for example:
//
//   {"name": "Gear", "components": [{"type": "ObjRotateContinue", "x": true, "rotatingSpeed": 200}]},
//   {"name": "Hand", "components": [{"type": "tutorial_hand", "destination": "HandTarget"}]},
//   {"name": "Saw", "components": [{"type": "RotateContinueTween"},
//                                  {"type": "pathCustomTween", "usePathTween": true,
//                                   "currentPathType": "squarePath", "startPoint": 2}]},
//   {"template": "crowd", "position": [2, 0, 30], "components": [{"type": "SmartAiEnemyAnimatorHandler"}]}
//
// Templates: "crowd" (a pacing character: "rig.crowd" with its handler, a trigger box and a
// kinematic body so it senses the "left"/"right" markers and a "puck") and "crowd.dancing"
// ("rig.crowd.dancing" with its handler).
#pragma once

namespace game::decor {

inline constexpr const char* kCrowdTemplate = "crowd";
inline constexpr const char* kDancingCrowdTemplate = "crowd.dancing";

// Registers the templates and the component types. Safe to call again.
void RegisterDecorContent();

}  // namespace game::decor
