// Queries on the current navigation mesh (the last surface baked while active). With no mesh
// every query answers "nothing found".
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine {

struct NavMeshHit {
    Vec3 position{0.0f};  // the nearest point on the mesh
    float distance = Mathf::Infinity;
    bool hit = false;
};

enum class NavMeshPathStatus {
    Complete,  // reaches the target
    Partial,   // the target cannot be reached: ends at the reachable point nearest to it
    Invalid,   // no path (no mesh, or the ends are not near it)
};

struct NavMeshPath {
    std::vector<Vec3> corners;  // from the start to the end, on the mesh
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    float length() const;
};

class NavMesh {
public:
    static bool available();
    // Nearest point of the mesh within maxDistance of `point`.
    static bool SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit);
    // Shortest path over the mesh, each end moved to the nearest point of the mesh first.
    // True when a path (complete or partial) was found.
    static bool CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path);
    // The polygons' outlines as pairs of points (a, b, a, b, ...), for drawing the mesh in
    // tools; off-mesh links come as one pair each, start to end. Empty with no mesh.
    static std::vector<Vec3> Outline();
};

}  // namespace engine
