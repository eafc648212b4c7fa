/*
 * Holds a Detour mesh with its query and answers nearest-point, height and path questions on it.
 * Init has to succeed first, since those functions use the query object without testing it. A path
 * takes three steps: FindNearest gives a polygon for an end, FindPath a corridor of polygons
 * between two ends, StraightPath the corners within it. The current mesh and the generation
 * counter are shared and have no locking.
 */
#include "engine/navigation/internal/BakedNavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>

namespace engine::detail {

namespace {
BakedNavMesh* g_currentMesh = nullptr;
uint64_t g_generation = 0;
}  // namespace

BakedNavMesh* CurrentNavMesh() { return g_currentMesh; }
void SetCurrentNavMesh(BakedNavMesh* mesh) { g_currentMesh = mesh; }
// The first number given is 1, so a generation of 0 means none was assigned.
uint64_t NextNavMeshGeneration() { return ++g_generation; }

BakedNavMesh::~BakedNavMesh() {
    // Only when it is still this one: an old mesh may be destroyed after another was made current.
    if (g_currentMesh == this) g_currentMesh = nullptr;
    // The query points into the mesh, so it goes first. Either may be null after a failed Init,
    // which Detour accepts.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

bool BakedNavMesh::Init(unsigned char* data, int dataSize, int maxNodes) {
    mesh = dtAllocNavMesh();
    if (!mesh) {
        dtFree(data);
        return false;
    }
    // On success the flag makes the mesh own the data, so the failure return further down must not
    // free it.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);  // init does not take the data when it fails
        return false;
    }
    query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, std::clamp(maxNodes, 64, 65535)))) return false;
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
    SyncFilters();
    return true;
}

void BakedNavMesh::SyncFilters() {
    filterNoCarried.setIncludeFlags(0xffff);
    filterNoCarried.setExcludeFlags(kNavFlagCarried);
    for (int a = 0; a < DT_MAX_AREAS; ++a) filterNoCarried.setAreaCost(a, filter.getAreaCost(a));
}

bool BakedNavMesh::IsCarriedLink(dtPolyRef ref) const {
    unsigned short flags = 0;
    return ref && mesh && dtStatusSucceed(mesh->getPolyFlags(ref, &flags)) && (flags & kNavFlagCarried) != 0;
}

bool BakedNavMesh::FindNearest(Vec3 p, Vec3 halfExtents, dtPolyRef& ref, Vec3& nearest) const {
    ref = 0;
    float pt[3];
    if (dtStatusFailed(query->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, pt)) || !ref) return false;
    nearest = ToVec3(pt);
    return true;
}

float BakedNavMesh::HeightOn(dtPolyRef ref, Vec3 p, float fallback) const {
    float h = fallback;
    if (dtStatusFailed(query->getPolyHeight(ref, &p.x, &h))) return fallback;
    return h;
}

void BakedNavMesh::StraightPath(Vec3 start, Vec3 end, const dtPolyRef* path, int pathCount,
                                std::vector<Vec3>& out) const {
    if (pathCount <= 0) return;
    const int maxPoints = pathCount * 2 + 4;
    std::vector<float>& pts = cornerScratch_;
    std::vector<unsigned char>& flags = flagScratch_;
    std::vector<dtPolyRef>& refs = refScratch_;
    if (pts.size() < size_t(maxPoints) * 3) {
        pts.resize(size_t(maxPoints) * 3);
        flags.resize(size_t(maxPoints));
        refs.resize(size_t(maxPoints));
    }
    int count = 0;
    query->findStraightPath(&start.x, &end.x, path, pathCount, pts.data(), flags.data(), refs.data(), &count,
                            maxPoints);
    for (int i = 0; i < count; ++i) {
        // The last corner takes the end's height only when Detour marks it as the end; a list cut
        // off at maxPoints finishes on an ordinary corner.
        Vec3 c = ToVec3(&pts[size_t(i) * 3]);
        // Corner heights come from the coarse polygon mesh; the detail mesh has the real ground.
        if (i == 0) c.y = start.y;
        else if (i == count - 1 && (flags[size_t(i)] & DT_STRAIGHTPATH_END)) c.y = end.y;
        else if (refs[size_t(i)]) c.y = HeightOn(refs[size_t(i)], c, c.y);
        out.push_back(c);
    }
}

NavMeshPathStatus BakedNavMesh::FindPath(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3 end,
                                         std::vector<dtPolyRef>& polys, Vec3& reached,
                                         const dtQueryFilter* withFilter) const {
    // Room for a corridor through the whole mesh: 300 polygons and 20 links give 328 places.
    polys.resize(size_t(std::max(256, polygonCount + int(links.size()) + 8)));
    int count = 0;
    const dtStatus st = query->findPath(startRef, endRef, &start.x, &end.x, withFilter ? withFilter : &filter, polys.data(), &count,
                                        int(polys.size()));
    if (dtStatusFailed(st) || count <= 0) {
        polys.clear();
        return NavMeshPathStatus::Invalid;
    }
    polys.resize(size_t(count));
    reached = end;
    // Detour still succeeds when the end is out of reach, and the corridor then finishes on
    // another polygon. If the closest point cannot be had, reached stays at end.
    if (polys.back() != endRef) {
        float p[3];
        if (dtStatusSucceed(query->closestPointOnPoly(polys.back(), &end.x, p, nullptr))) reached = ToVec3(p);
        return NavMeshPathStatus::Partial;
    }
    return dtStatusDetail(st, DT_PARTIAL_RESULT) ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

Vec3 BakedNavMesh::AgentSearchExtents(float radius, float height) const {
    // Half sizes: a radius of 0.8 on a mesh baked for 0.5 gives 3.2, while 0.3 gives the minimum
    // of 2.
    const float h = std::max(2.0f, 4.0f * std::max(radius, agentRadius));
    return {h, std::max({height, agentHeight, 2.0f}), h};
}

}  // namespace engine::detail
