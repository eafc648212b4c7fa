// Set pieces that change the shape of a level on the ground, each a template a level places
// and a component type of the same name that sets its size (the template alone gives the
// defaults below). They are painted in the level's own track colours, so they take the
// level's theme like the ground they sit in.
//
//   "ramp"     a slope the father walks up (or down): its foot at the object's origin, rising
//              toward local +z; "Ramp" {width, length, rise}. Low kerbs line its sides.
//   "terrace"  raised ground: a walkable block whose top is `height` above the origin, from
//              the origin toward local +z; "Terrace" {width, length, height}. Its sides are too
//              steep to climb: put a ramp against an end (or a side) to get up and down.
//   "fork"     the track splits round an island the father cannot cross (water, a wall or a
//              pit) into a short way and a long way that swings out to one side and back,
//              rejoining after; "Fork" {length, width, detour, branchWidth, longWay, island}.
//              From the origin toward local +z; the track before and after it is `width`
//              wide and centred on the origin. Its own ground, walls and island: put the
//              level's hazards on the short way, and fewer rewards on the long one.
#pragma once

#include "engine/core/GameObject.h"

#include <algorithm>

namespace game::terrain {

inline constexpr const char* kRampTemplate = "ramp";
inline constexpr const char* kTerraceTemplate = "terrace";
inline constexpr const char* kForkTemplate = "fork";

struct RampShape {
    float width = 4.0f;
    float length = 6.0f;  // along the ground, foot to top
    float rise = 1.2f;
};

struct TerraceShape {
    float width = 8.0f;
    float length = 12.0f;
    float height = 1.2f;
};

enum class ForkIsland { Water, Wall, Pit };

struct ForkShape {
    float length = 24.0f;       // from where the track splits to where it is whole again
    float width = 9.0f;         // the track's width before and after
    float detour = 5.0f;        // how far the long way swings out past the track's edge
    float branchWidth = 3.5f;   // the long way's width
    bool longWayLeft = true;    // the long way on the left (-x); the short way keeps the right
    ForkIsland island = ForkIsland::Water;

    // Across the fork, as x with the long way on the left: the island's edge on the short
    // way's side, and the middle of each way.
    float ShortEdge() const { return std::min(width * 0.5f - 3.0f, -0.5f); }
    float ShortWayX() const { return (ShortEdge() + width * 0.5f) * 0.5f; }
    float LongWayX() const { return -(width * 0.5f + detour) + branchWidth * 0.5f; }
};

// Builds the piece's parts under `root` (a child "shape"), replacing any built before. The
// "fork" template and the "Fork" component also give it its ForkLayout.
void ShapeRamp(engine::GameObject* root, const RampShape& s);
void ShapeTerrace(engine::GameObject* root, const TerraceShape& s);
void ShapeFork(engine::GameObject* root, const ForkShape& s);

// Registers the templates and their component types. Safe to call again.
void RegisterTerrainContent();

}  // namespace game::terrain
