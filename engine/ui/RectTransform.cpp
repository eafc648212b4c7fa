/*
 * Converts between the ways of describing a UI rect (offsets, size, anchored position) and answers
 * screen-space questions about it. The setters change only the public placement fields; the screen
 * queries read the transform and the pixel size that the last layout stored, so an edit shows in
 * them only after the next layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {
namespace {
// The parent rect size in canvas units as of the last layout (the canvas's own size for a
// direct child of a canvas).
Vec2 ParentSize(const RectTransform* rt) {
    const Transform* p = rt->transform()->parent();
    if (!p) return {0.0f, 0.0f};
    // The Canvas is asked first because layout gives a canvas object a RectTransform too.
    if (auto* c = p->gameObject()->GetComponent<Canvas>()) return c->size();
    if (auto* prt = p->gameObject()->GetComponent<RectTransform>()) return prt->localRect().size();
    return {0.0f, 0.0f};
}

Vec2 LocalToScreen(const Transform* t, Vec2 local) {
    const Mat4& m = t->localToWorldMatrix();
    const Vec4 w = m * Vec4(local.x, local.y, 0.0f, 1.0f);
    return {w.x, w.y};
}
}  // namespace

void RectTransform::Stretch(float left, float right, float bottom, float top) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    SetOffsets({left, bottom}, {-right, -top});
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1.0f) - pivot); }

void RectTransform::SetOffsets(Vec2 mn, Vec2 mx) {
    // sizeDelta must be set first, as the next line uses it. Stretch(10, 20) gives x offsets 10
    // and -20, so sizeDelta.x is -30 and, with a centred pivot, anchoredPosition.x is -5.
    sizeDelta = mx - mn;
    anchoredPosition = mn + sizeDelta * pivot;
}

Vec2 RectTransform::size() const { return (anchorMax - anchorMin) * ParentSize(this) + sizeDelta; }

// Inverse of size(). With equal anchors the parent's size drops out; with stretched ones the
// result holds for the parent size of the last layout.
void RectTransform::SetSize(Vec2 s) { sizeDelta = s - (anchorMax - anchorMin) * ParentSize(this); }

Vec2 RectTransform::ScreenPointOf(Vec2 n) const {
    const Vec2 local = (n - pivot) * pixelSize_;
    return LocalToScreen(transform(), local);
}

Rect RectTransform::ScreenRect() const {
    if (!laidOut_) return {};
    // All four corners are needed, since rotation or a negative scale can make any of them the
    // extreme one.
    const Vec2 c[4] = {ScreenPointOf({0, 0}), ScreenPointOf({1, 0}), ScreenPointOf({0, 1}), ScreenPointOf({1, 1})};
    Vec2 mn = c[0], mx = c[0];
    for (const Vec2& p : c) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Rect::MinMax(mn, mx);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    if (!laidOut_ || pixelSize_.x <= 0.0f || pixelSize_.y <= 0.0f) return false;
    const Mat4& m = transform()->localToWorldMatrix();
    // Only the xy part matters for a screen-space widget; invert that 2x2 (plus translation).
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    // A widget scaled to zero on an axis has no inverse and cannot be hit.
    if (std::abs(det) < 1e-12f) return false;
    const float px = screen.x - m[3][0], py = screen.y - m[3][1];
    const Vec2 local{(d * px - b * py) / det, (-c * px + a * py) / det};
    const Vec2 n = local / pixelSize_ + pivot;
    // The upper edges are excluded, so two unrotated widgets side by side don't both claim their
    // shared edge.
    return n.x >= 0.0f && n.y >= 0.0f && n.x < 1.0f && n.y < 1.0f;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = transform(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;  // the root-most canvas
    }
    return found;
}

}  // namespace engine
