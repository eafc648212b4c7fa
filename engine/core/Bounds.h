// An axis-aligned box: what a collider or a mesh covers, for quick tests and culling.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};  // half the size

    Bounds() = default;
    Bounds(Vec3 centre, Vec3 size) : center(centre), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }

    bool Contains(Vec3 p) const;
    bool Intersects(const Bounds& other) const;
    // Grows the box to take in `p`.
    void Encapsulate(Vec3 p);
    Vec3 ClosestPoint(Vec3 p) const;
};

}  // namespace engine
