// The level-file component types of the enemies, their projectiles, the waypoint patrols and
// the props around them (see assets/levels/FORMAT.md for the file format). Each type is named
// after its behaviour. Placed on an object built from one of the enemy templates, a type
// configures the behaviour the template already carries (anywhere below that object);
// elsewhere it adds the behaviour to the object. For example:
//
//   {"name": "Patrol1", "template": "waypoints", "position": [0, 0, 12],
//    "components": [{"type": "PathBuilder_KW", "points": [[-2, 0, 0], [2, 0, 0], [0, 0, 3]]}]},
//   {"name": "Guard1", "template": "guard", "position": [0, 0, 12],
//    "components": [{"type": "AI_Brain", "waypointManager": "Patrol1"},
//                   {"type": "AI_Offmesh", "method": "Parabola"}]},
//   {"template": "boss", "position": [0, 0, 60],
//    "components": [{"type": "Boss", "lerpTime": 2, "myAngles": [[0, 150, 0], [0, 210, 0]]}]}
#pragma once

namespace game::enemies {

// Registers every type with the level loader's registry. Safe to call again.
void RegisterEnemyComponentTypes();

// The templates (EnemyTemplates.h) and the types above: what the game's content registration
// calls before levels load. Safe to call again.
void RegisterEnemyContent();

}  // namespace game::enemies
