/*
 * Box tests worked from the corners that min() and max() derive from the centre and half size.
 * Faces count as inside, so boxes that merely touch intersect.
 */
#include "engine/core/Bounds.h"

namespace engine {

bool Bounds::Contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

// A default box is a single point at the origin, so growing from one keeps the origin inside.
void Bounds::Encapsulate(Vec3 p) {
    Vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

Vec3 Bounds::ClosestPoint(Vec3 p) const { return glm::clamp(p, min(), max()); }

}  // namespace engine
