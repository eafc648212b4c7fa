/*
 * Stores a line's points and turns them into a flat, upward-facing ribbon of triangles. The
 * setters only change the stored points; BuildRibbon works everything out again on each call, so
 * an edit shows in the next build. A build cleans the points, measures the distance along them,
 * finds ground directions, emits a left and right vertex per point, then adds the round ends.
 * Enabling, disabling and destroying a line keep the shared list of active lines current through
 * listed_.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Assert.h"
#include "engine/core/Transform.h"
#include "engine/render/ActiveList.h"

namespace engine {

using Registry = detail::ActiveList<LineRenderer>;

LineRenderer::~LineRenderer() { Registry::Remove(this, listed_); }
void LineRenderer::OnEnable() { Registry::Add(this, listed_); }
void LineRenderer::OnDisable() { Registry::Remove(this, listed_); }
const std::vector<LineRenderer*>& LineRenderer::active() { return Registry::items(); }

void LineRenderer::SetPositionCount(int count) {
    BV_ASSERT(count >= 0, "a line's point count cannot be negative");
    // Existing points survive a resize. The clamp matters because a negative count cast to size_t
    // would become a huge size.
    points_.resize(size_t(std::max(count, 0)), Vec3(0.0f));
}

void LineRenderer::SetPosition(int index, Vec3 p) {
    BV_ASSERT(index >= 0 && index < positionCount(), "line point index out of range (set positionCount first)");
    if (index >= 0 && index < positionCount()) points_[size_t(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    BV_ASSERT(index >= 0 && index < positionCount(), "line point index out of range");
    if (index < 0 || index >= positionCount()) return Vec3(0.0f);
    return points_[size_t(index)];
}

void LineRenderer::SetPositions(const std::vector<Vec3>& points) { points_ = points; }

namespace {

// Adds a triangle facing up (+Y), whatever order its corners came in.
void UpTriangle(std::vector<LineVertex>& v, std::vector<uint32_t>& idx, uint32_t a, uint32_t b, uint32_t c) {
    // The sign of the normal's y tells the winding: corners (0,0,0), (1,0,0), (0,0,1) give y = -1,
    // so the last two are swapped.
    Vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    if (n.y < 0) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
}

Vec3 FlatDir(Vec3 from, Vec3 to, Vec3 fallback) {
    Vec3 d = to - from;
    d.y = 0.0f;
    float len = glm::length(d);
    return len > 1e-5f ? d / len : fallback;
}

}  // namespace

void LineRenderer::BuildRibbon(std::vector<LineVertex>& vertices, std::vector<uint32_t>& indices) const {
    vertices.clear();
    indices.clear();

    std::vector<Vec3> pts;
    pts.reserve(points_.size());
    for (Vec3 p : points_) {
        if (!useWorldSpace && gameObject()) p = transform()->TransformPoint(p);
        // Compares with the last point kept, so every remaining segment has length and the total
        // divided by below cannot be zero.
        if (pts.empty() || glm::length(p - pts.back()) > 1e-4f) pts.push_back(p);
    }
    if (pts.size() < 2) return;

    // Distance from the start to each point: segments of 3 and 1 give 0, 3, 4, so the middle point
    // takes its width and colour at 0.75.
    std::vector<float> along(pts.size(), 0.0f);
    for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
    const float total = along.back();

    auto widthAt = [&](size_t i) { return Mathf::Lerp(startWidth, endWidth, along[i] / total); };
    auto colorAt = [&](size_t i) { return Lerp(startColor, endColor, along[i] / total); };
    const Vec3 lift(0.0f, heightOffset, 0.0f);

    // Directions along the ground between points; a purely vertical step keeps the last one.
    std::vector<Vec3> seg(pts.size() - 1);
    // Stands in when the line begins with a vertical step and there is no earlier direction to
    // keep.
    Vec3 last(0.0f, 0.0f, 1.0f);
    for (size_t i = 0; i + 1 < pts.size(); ++i) last = seg[i] = FlatDir(pts[i], pts[i + 1], last);

    for (size_t i = 0; i < pts.size(); ++i) {
        Vec3 dIn = seg[i == 0 ? 0 : i - 1];
        Vec3 dOut = seg[i + 1 < pts.size() ? i : i - 1];
        Vec3 sideIn = glm::cross(Vectors::up, dIn), sideOut = glm::cross(Vectors::up, dOut);
        Vec3 miter = sideIn + sideOut;
        float mlen = glm::length(miter);
        // When the line doubles back on itself the two sides cancel out, leaving nothing to
        // normalize.
        miter = mlen > 1e-4f ? miter / mlen : sideOut;
        // Mitred joints keep the width across corners; sharp turns are capped at 2.5x.
        float scale = 1.0f / std::max(glm::dot(miter, sideOut), 0.4f);
        // At a right-angle turn the dot product is about 0.71, so a width of 1 gives a half width
        // of about 0.71 instead of 0.5.
        float half = widthAt(i) * 0.5f * scale;
        Color c = colorAt(i);
        vertices.push_back({pts[i] + lift - miter * half, c});
        vertices.push_back({pts[i] + lift + miter * half, c});
        if (i > 0) {
            // Relies on exactly two vertices per point from index 0: point 2 joins 2, 3 to 4, 5.
            uint32_t l0 = uint32_t(2 * (i - 1)), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
            UpTriangle(vertices, indices, l0, l1, r0);
            UpTriangle(vertices, indices, r0, l1, r1);
        }
    }

    if (roundCaps) {
        const int steps = 8;
        // A fan of eight triangles sweeping from one edge through `outward` to the other. It
        // appends its own vertices, so it must run after the loop above.
        auto cap = [&](size_t i, Vec3 outward) {
            float half = widthAt(i) * 0.5f;
            if (half <= 1e-5f) return;
            Color c = colorAt(i);
            Vec3 side = glm::cross(Vectors::up, outward);
            uint32_t center = uint32_t(vertices.size());
            vertices.push_back({pts[i] + lift, c});
            for (int k = 0; k <= steps; ++k) {
                float a = Mathf::PI * float(k) / float(steps);
                Vec3 off = side * std::cos(a) + outward * std::sin(a);
                vertices.push_back({pts[i] + lift + off * half, c});
            }
            for (int k = 0; k < steps; ++k) {
                UpTriangle(vertices, indices, center, center + 1 + uint32_t(k), center + 2 + uint32_t(k));
            }
        };
        // Segment directions point along the line, so the start is negated to bulge away from it.
        cap(0, -seg.front());
        cap(pts.size() - 1, seg.back());
    }
}

}  // namespace engine
