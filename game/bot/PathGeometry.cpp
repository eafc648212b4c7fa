/*
 * Measures, cuts and joins polyline paths on the ground plane. Lengths and contact tests use x and
 * z alone, while points interpolated between corners still carry the height of their segment. An
 * empty vector stands for no path, which is how WalkPath reports failure. PathLength, PointAlong
 * and FirstContact add up the same flat segment lengths from the first corner on, so a distance
 * from one can be handed to another.
 */
#include "game/bot/PathGeometry.h"

#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game::bot {

float FlatDistance(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::vector<engine::Vec3> JoinPaths(std::vector<engine::Vec3> a, const std::vector<engine::Vec3>& b) {
    // Ends within 5 cm count as one joint, and it is a's copy that goes, so the joined path has
    // b's height there.
    if (!a.empty() && !b.empty() && FlatDistance(a.back(), b.front()) < 0.05f) a.pop_back();
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string FlatText(engine::Vec3 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", double(p.x), double(p.z));
    return buf;
}

std::vector<engine::Vec3> WalkPath(engine::Vec3 from, engine::Vec3 to, float slack) {
    engine::NavMeshPath path;
    if (!engine::NavMesh::CalculatePath(from, to, path) || path.corners.empty()) return {};
    if (path.status == engine::NavMeshPathStatus::Invalid) return {};
    // A partial path stops at its last corner, so a goal 1 m beyond that corner fails at the
    // default slack of 0.8.
    if (FlatDistance(path.corners.back(), to) > slack) return {};
    return path.corners;
}

float PathLength(const std::vector<engine::Vec3>& path) {
    float total = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) total += FlatDistance(path[i - 1], path[i]);
    return total;
}

engine::Vec3 PointAlong(const std::vector<engine::Vec3>& path, float distance) {
    if (path.empty()) return engine::Vec3(0.0f);
    for (size_t i = 1; i < path.size(); ++i) {
        const float seg = FlatDistance(path[i - 1], path[i]);
        // With corners at 0, 3 and 7 m, a distance of 5 passes the first segment, becomes 2 and
        // lands 2/4 along the second. The check on seg keeps a doubled corner from dividing by
        // zero.
        if (distance <= seg && seg > 0.0f) return path[i - 1] + (path[i] - path[i - 1]) * (distance / seg);
        distance -= seg;
    }
    return path.back();
}

engine::Vec3 PointAlongExtended(const std::vector<engine::Vec3>& path, float distance) {
    const float length = PathLength(path);
    if (distance <= length || path.size() < 2) return PointAlong(path, distance);
    engine::Vec3 dir = path.back() - path[path.size() - 2];
    dir.y = 0.0f;
    const float n = std::hypot(dir.x, dir.z);
    if (n < 1e-4f) return path.back();
    return path.back() + dir * ((distance - length) / n);
}

bool SegmentTouches(engine::Vec3 a, engine::Vec3 b, const engine::Bounds& box, float clearance, float& along) {
    // Slab test of the segment against the box grown by the clearance, in x and z.
    const float minX = box.min().x - clearance, maxX = box.max().x + clearance;
    const float minZ = box.min().z - clearance, maxZ = box.max().z + clearance;
    const float dx = b.x - a.x, dz = b.z - a.z;
    float t0 = 0.0f, t1 = 1.0f;
    auto clip = [&](float start, float delta, float lo, float hi) {
        // A segment that hardly moves on this axis lies wholly inside or outside the slab, so
        // there is no crossing to divide out.
        if (std::fabs(delta) < 1e-6f) return start >= lo && start <= hi;
        float ta = (lo - start) / delta, tb = (hi - start) / delta;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        return t0 <= t1;
    };
    if (!clip(a.x, dx, minX, maxX) || !clip(a.z, dz, minZ, maxZ)) return false;
    // Going from x 0 to 10 through a grown box from 4 to 6 gives t0 0.4, so 4 m; a start inside
    // the box gives 0.
    along = t0 * std::hypot(dx, dz);
    return true;
}

float FirstContact(const std::vector<engine::Vec3>& path, const engine::Bounds& box, float clearance) {
    float walked = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) {
        float along = 0.0f;
        if (SegmentTouches(path[i - 1], path[i], box, clearance, along)) return walked + along;
        walked += FlatDistance(path[i - 1], path[i]);
    }
    return -1.0f;
}

std::vector<engine::Vec3> RemainingPath(const std::vector<engine::Vec3>& path, engine::Vec3 from, float& offPath) {
    offPath = engine::Mathf::Infinity;
    if (path.empty()) return {};
    if (path.size() == 1) {
        offPath = FlatDistance(path[0], from);
        return path;
    }
    size_t bestSeg = 0;
    engine::Vec3 bestPoint = path[0];
    for (size_t i = 1; i < path.size(); ++i) {
        const engine::Vec3 a = path[i - 1], b = path[i];
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float len2 = dx * dx + dz * dz;
        float t = len2 > 0.0f ? ((from.x - a.x) * dx + (from.z - a.z) * dz) / len2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const engine::Vec3 q = a + (b - a) * t;
        const float d = FlatDistance(q, from);
        if (d < offPath) {
            offPath = d;
            bestSeg = i;
            bestPoint = q;
        }
    }
    std::vector<engine::Vec3> out{bestPoint};
    // Index bestSeg is the far end of the nearest segment, so corners already passed drop out. If
    // bestPoint is that corner it appears twice, adding nothing to the length.
    out.insert(out.end(), path.begin() + long(bestSeg), path.end());
    return out;
}

}  // namespace game::bot
