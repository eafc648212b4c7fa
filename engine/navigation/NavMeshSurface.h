// The walkable surface of a level, baked at run time from the NavMeshSource boxes (and the
// OffMeshLinks) under this object. The last surface baked while active is the current one:
// agents walk on it and NavMesh queries answer from it.
//
// Boxes standing upright (turned about the vertical only) are filled into the voxel grid
// column by column instead of being rasterised as triangles, which keeps the default 0.2 m
// cells affordable: a 20 m x 300 m level of 60 boxes bakes in about 30 ms on a desktop.
#pragma once

#include "engine/core/Component.h"
#include "engine/navigation/NavMeshBakeResult.h"

#include <memory>

namespace engine {

namespace detail {
class BakedNavMesh;
}

enum class NavMeshCollectObjects {
    Children,  // sources and links in this object's subtree
    All,       // every active source and link in the loaded scenes
};

class NavMeshSurface final : public Component {
public:
    NavMeshSurface();
    ~NavMeshSurface() override;

    // Bake settings: distances in metres, slope in degrees.
    float cellSize = 0.2f;     // horizontal resolution; the bake's cost grows with 1/cellSize^2
    float cellHeight = 0.1f;   // vertical resolution (heights of the mesh are exact regardless)
    float agentRadius = 0.5f;  // the mesh keeps this far from walls and edges (in whole cells)
    float agentHeight = 2.0f;  // lower overhangs are not walkable
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float minRegionArea = 2.0f;    // square metres: smaller islands of ground are dropped
    float mergeRegionArea = 16.0f; // square metres
    float maxEdgeLength = 12.0f;
    float detailSampleDistance = 6.0f;  // cells between height samples on uneven ground (0: none)
    NavMeshCollectObjects collectObjects = NavMeshCollectObjects::Children;

    // Rebuilds the mesh from what is in the level now. A failed bake leaves the surface empty
    // (agents on it stop), logs one line saying what to fix, and never throws.
    NavMeshBakeResult Bake();
    // Forgets the mesh.
    void Clear();

    bool hasNavMesh() const { return mesh_ != nullptr; }
    const NavMeshBakeResult& lastBake() const { return lastBake_; }

    static NavMeshSurface* current();
    // Puts this surface's mesh back in use (after another surface's bake took over).
    void MakeCurrent();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::unique_ptr<detail::BakedNavMesh> mesh_;
    NavMeshBakeResult lastBake_;
};

}  // namespace engine
