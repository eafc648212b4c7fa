// A baked navigation mesh with its query object: what a NavMeshSurface owns and what agents
// and NavMesh queries walk on. Internal to the navigation module (Detour types are fine here;
// nothing outside engine/navigation includes this header but the navigation benchmark, which
// runs Detour's own queries on the very mesh the surface baked).
#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <vector>

namespace engine::detail {

// Polygon flags. Every polygon the bake keeps is walkable: the flag exists because Detour's
// default filter rejects polygons whose flags are 0.
inline constexpr unsigned short kNavFlagWalk = 0x01;
// Off-mesh links that agents are carried over (OffMeshLink::carried).
inline constexpr unsigned short kNavFlagCarried = 0x02;
// Ground polygons; off-mesh links use areas 1..62, one per distinct link cost.
inline constexpr unsigned char kNavAreaGround = 63;

struct BakedLink {
    Vec3 start{0.0f}, end{0.0f};  // on the mesh
    bool biDirectional = true;
};

class BakedNavMesh {
public:
    BakedNavMesh() = default;
    ~BakedNavMesh();
    BakedNavMesh(const BakedNavMesh&) = delete;
    BakedNavMesh& operator=(const BakedNavMesh&) = delete;

    // Takes ownership of `data` (made by dtCreateNavMeshData) whether or not it succeeds.
    bool Init(unsigned char* data, int dataSize, int maxNodes);

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    // As `filter`, without the carried links: for agents that do not ride them.
    dtQueryFilter filterNoCarried;
    const dtQueryFilter& FilterFor(bool takesCarriedLinks) const {
        return takesCarriedLinks ? filter : filterNoCarried;
    }
    // Copies `filter`'s area costs to the other filters (after they are set).
    void SyncFilters();
    // Whether the polygon `ref` is a carried link.
    bool IsCarriedLink(dtPolyRef ref) const;
    uint64_t generation = 0;  // unique per bake, so agents notice a new mesh
    int polygonCount = 0;
    float agentRadius = 0.5f, agentHeight = 2.0f, agentClimb = 0.4f;
    std::vector<BakedLink> links;
    // The tile as it was handed to Detour (which edits its copy in place), and the search
    // size the query was made with: what a bake cache stores.
    std::vector<unsigned char> tileData;
    int maxNodes = 2048;

    // Nearest polygon to `p` inside the box p +- halfExtents.
    bool FindNearest(Vec3 p, Vec3 halfExtents, dtPolyRef& ref, Vec3& nearest) const;
    // Height of the mesh under `p` on polygon `ref` (detail mesh); `fallback` when outside it.
    float HeightOn(dtPolyRef ref, Vec3 p, float fallback) const;
    // Straight path (corner points) from `start` to `end` through the polygon corridor, with
    // each corner's height taken from the detail mesh. Appends to `out`.
    void StraightPath(Vec3 start, Vec3 end, const dtPolyRef* path, int pathCount, std::vector<Vec3>& out) const;
    // Polygon corridor from `start` (on startRef) toward `end` (on endRef). When the end
    // cannot be reached the corridor stops at the reachable polygon nearest to it and
    // `reached` is the point of that polygon nearest to `end`.
    NavMeshPathStatus FindPath(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3 end,
                               std::vector<dtPolyRef>& polys, Vec3& reached,
                               const dtQueryFilter* withFilter = nullptr) const;

    // Room the queries reuse from call to call (the mesh is used from the main thread only).
    mutable std::vector<dtPolyRef> pathScratch;

    // How far destinations and agents are looked for around a point.
    static constexpr float kDestinationReach = 10.0f;
    Vec3 AgentSearchExtents(float radius, float height) const;

private:
    mutable std::vector<float> cornerScratch_;
    mutable std::vector<unsigned char> flagScratch_;
    mutable std::vector<dtPolyRef> refScratch_;
};

// The mesh agents and queries use: the current surface's bake (nullptr when none).
BakedNavMesh* CurrentNavMesh();
void SetCurrentNavMesh(BakedNavMesh* mesh);
uint64_t NextNavMeshGeneration();

inline Vec3 ToVec3(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace engine::detail
