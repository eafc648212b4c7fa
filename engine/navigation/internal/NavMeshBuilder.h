// Turns box sources and link end points into a baked mesh (Recast, then Detour). Internal to
// the navigation module; NavMeshSurface gathers the inputs from the scene and reports.
#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshBakeResult.h"
#include "engine/navigation/internal/BakedNavMesh.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::detail {

struct NavBuildSettings {
    float cellSize = 0.2f, cellHeight = 0.1f;
    float agentRadius = 0.5f, agentHeight = 2.0f, agentMaxClimb = 0.4f, agentMaxSlope = 45.0f;
    float minRegionArea = 2.0f;      // square metres: smaller islands are dropped
    float mergeRegionArea = 16.0f;   // square metres: smaller regions are merged into neighbours
    float maxEdgeLength = 12.0f;     // metres
    float maxSimplificationError = 1.3f;  // cells
    float detailSampleDistance = 6.0f;    // cells
    float detailSampleMaxError = 1.0f;    // cell heights
};

struct NavBoxSource {
    Mat4 localToWorld{1.0f};
    Vec3 center{0.0f}, size{1.0f};
    bool walkable = true;
};

struct NavLinkSource {
    Vec3 start{0.0f}, end{0.0f};  // world space, as placed in the level
    bool biDirectional = true;
    float cost = 1.0f;
    std::string name;
    bool carried = false;
};

struct NavBuildOutput {
    NavMeshBakeStatus status = NavMeshBakeStatus::Failed;
    std::string message;
    std::vector<std::string> warnings;  // per-link or per-box problems that did not stop the bake
    std::unique_ptr<BakedNavMesh> mesh;
    int polygonCount = 0;
    int linkCount = 0;
};

NavBuildOutput BuildNavMesh(const NavBuildSettings& settings, const std::vector<NavBoxSource>& boxes,
                            const std::vector<NavLinkSource>& links);

}  // namespace engine::detail
