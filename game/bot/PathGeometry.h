// Flat geometry the bot plans with: walkable paths as polylines on the ground, and whether
// they pass too close to a box (an obstacle's bounds). Heights are ignored: the father's
// stack sweeps everything from the ground up to his knees.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

#include <string>
#include <vector>

namespace game::bot {

// The walkable path between two points (through the navigation mesh); empty when there is
// none. A path that ends short of `to` by more than `slack` metres counts as none.
std::vector<engine::Vec3> WalkPath(engine::Vec3 from, engine::Vec3 to, float slack = 0.8f);
float PathLength(const std::vector<engine::Vec3>& path);
// The point `distance` metres along the path (its end when the path is shorter).
engine::Vec3 PointAlong(const std::vector<engine::Vec3>& path, float distance);
// The same, but a distance past the end goes on in the direction of the last stretch.
engine::Vec3 PointAlongExtended(const std::vector<engine::Vec3>& path, float distance);
// Distance along the path to where it first comes within `clearance` of `box` (in x and z);
// negative when it never does.
float FirstContact(const std::vector<engine::Vec3>& path, const engine::Bounds& box, float clearance);
// Does the segment a-b come within `clearance` of the box (in x and z)? Also gives the
// distance from a at which it first does.
bool SegmentTouches(engine::Vec3 a, engine::Vec3 b, const engine::Bounds& box, float clearance, float& along);
float FlatDistance(engine::Vec3 a, engine::Vec3 b);
// `b` after `a` (a shared joint counted once).
std::vector<engine::Vec3> JoinPaths(std::vector<engine::Vec3> a, const std::vector<engine::Vec3>& b);
// "(x, z)" to a decimetre, for the bot's log lines.
std::string FlatText(engine::Vec3 p);
// What is left of `path` for someone standing at `from`: the path from the point of it
// nearest to `from` on. `offPath` gets how far `from` is from that point.
std::vector<engine::Vec3> RemainingPath(const std::vector<engine::Vec3>& path, engine::Vec3 from, float& offPath);

}  // namespace game::bot
