// The named path shapes a path mover (pathCustomTween) glides along, for level files:
//
//   templates "path.circlePath", "path.trianglePath", "path.squarePath", "path.verticalPath",
//   "path.horizontalPath", "path.zigzag": an object carrying a TweenPath of that name whose
//   corners are its children ("point0", "point1", ...), laid out round the object's origin:
//     circlePath      8 corners on a circle of radius 2 on the ground plane
//     trianglePath    3 corners of a triangle 4 m across, pointing down the level (+z)
//     squarePath      4 corners of a square 4 m a side
//     verticalPath    2 corners, at the origin and 3 m above it (up and down)
//     horizontalPath  2 corners, 3 m either side across the level (x)
//     zigzag          4 corners swinging 2 m left and right while going 6 m down the level
//   Scale or rotate the object to resize or turn the shape: the corners are read in world
//   space whenever a mover asks.
//
//   component type "TweenPath": {"pathName": "squarePath", "points": [[x, y, z], ...]} puts a
//   path of any shape on an object, its corners local to the object (without "points" the
//   object's children are the corners). A mover finds a path by name only, so one path of
//   each name is in play at a time: the last one placed.
#pragma once

#include "engine/core/GameObject.h"

namespace game::prefabs {

// "path." followed by the shape's name.
inline constexpr const char* kPathTemplatePrefix = "path.";

engine::GameObject* BuildPathShape(engine::Transform* parent, const char* shapeName);
// Registers the six templates and the "TweenPath" type. Safe to call again.
void RegisterPathPrefabs();

}  // namespace game::prefabs
