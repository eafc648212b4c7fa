// Small templates level files use by name, so levels stay short. Each is registered only when
// no template of that name exists yet: a folder with a richer version (the player work's
// "coin" with its swing, say) registers its own and levels pick it up.
//
//   "ground"        a walkable block in "obstacle1" (scale it: [width, height, length])
//   "groundInner"   a walkable inner strip in "obstacle2"
//   "sideWall"      a wall in "sideWalls" that agents go round
//   "block"         an obstacle block in "obstacle2", tagged "obstacle"
//   "stud"          a small decorative dot in "smallDot"
//   "coin"          a spinning gold coin, tagged "coin", with a trigger
//   "multiplierGate" a gate of the reward run; name the object "2x".."25x"
//   "finishLine"    the chequered finish, tagged "Finish", with a trigger across the track
//   "levelEndTrigger" the trigger at the start of the reward area, tagged "levelend"
//   "confettiTrigger" a trigger tagged "showconfetti"
//   "progressTrigger" a trigger tagged "levelprogress" (add a LevelProgress to it); it spans
//                   the track along its local z, for a parent turned [0, -90, 0]
//   "kidSpot"       a marked spot where a kid stands at the finish
#pragma once

namespace game::content {

void RegisterLevelPieceTemplates();

}  // namespace game::content
