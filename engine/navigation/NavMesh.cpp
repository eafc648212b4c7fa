/*
 * Answers navigation queries against the current baked mesh, which is looked up anew on each call.
 * Points are first snapped to the mesh, and path searches then run between the snapped points.
 * With no current mesh the queries fail or come back empty.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/internal/BakedNavMesh.h"

namespace engine {

// Fewer than two corners give 0; corners (0,0,0), (3,0,0), (3,0,4) give 7.
float NavMeshPath::length() const {
    float total = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) total += Distance(corners[i - 1], corners[i]);
    return total;
}

bool NavMesh::available() { return detail::CurrentNavMesh() != nullptr; }

bool NavMesh::SamplePosition(Vec3 point, float maxDistance, NavMeshHit& hit) {
    hit = NavMeshHit{};
    const detail::BakedNavMesh* mesh = detail::CurrentNavMesh();
    // Written as a negated comparison so that NaN is rejected along with negative distances.
    if (!mesh || !(maxDistance >= 0.0f)) return false;
    dtPolyRef ref = 0;
    Vec3 nearest;
    const float reach = std::min(maxDistance, 1e4f);
    if (!mesh->FindNearest(point, Vec3(reach), ref, nearest)) return false;
    const float d = Distance(point, nearest);
    // The reach applies per axis, so a point 1 away on each axis is about 1.73 off and fails a
    // maxDistance of 1.
    if (d > maxDistance) return false;
    hit.position = nearest;
    hit.distance = d;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) {
    // Kept, not replaced, so a path asked for again every frame reuses its room.
    path.corners.clear();
    path.status = NavMeshPathStatus::Invalid;
    const detail::BakedNavMesh* mesh = detail::CurrentNavMesh();
    if (!mesh) return false;
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 start, end;
    const Vec3 reach(detail::BakedNavMesh::kDestinationReach);
    if (!mesh->FindNearest(from, reach, startRef, start) || !mesh->FindNearest(to, reach, endRef, end)) return false;
    // Scratch owned by the mesh and shared by its path queries, so its contents last only until
    // the next one.
    std::vector<dtPolyRef>& polys = mesh->pathScratch;
    Vec3 reached;
    path.status = mesh->FindPath(startRef, start, endRef, end, polys, reached);
    if (path.status == NavMeshPathStatus::Invalid) return false;
    // Corners lead to the point the search reached, which need not be end; callers tell the cases
    // apart by status.
    mesh->StraightPath(start, reached, polys.data(), int(polys.size()), path.corners);
    return true;
}

// Returns a flat list in which each two successive points form one segment. A triangle adds six
// points, and an edge shared by two polygons appears twice.
std::vector<Vec3> NavMesh::Outline() {
    std::vector<Vec3> out;
    const detail::BakedNavMesh* baked = detail::CurrentNavMesh();
    if (!baked || !baked->mesh) return out;
    const dtNavMesh* mesh = baked->mesh;
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        // Tile slots can be empty, and those have no header.
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& p = tile->polys[i];
            const int n = p.vertCount;
            if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
                if (n >= 2) {
                    out.push_back(detail::ToVec3(&tile->verts[p.verts[0] * 3]));
                    out.push_back(detail::ToVec3(&tile->verts[p.verts[1] * 3]));
                }
                continue;
            }
            for (int j = 0; j < n; ++j) {
                out.push_back(detail::ToVec3(&tile->verts[p.verts[j] * 3]));
                // The modulo joins the last vertex back to the first, closing the polygon.
                out.push_back(detail::ToVec3(&tile->verts[p.verts[(j + 1) % n] * 3]));
            }
        }
    }
    return out;
}

}  // namespace engine
