#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Kept by the canvases themselves, so layout never scans the whole world for them.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}
void Unregister(Canvas* c) {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), c), r.end());
}
}  // namespace

// Registered from construction rather than OnEnable: a canvas built in the same scene build
// as the code that asks for a layout must be laid out even before it has woken.
const std::vector<Canvas*>& Canvas::All() { return Registry(); }
Canvas::Canvas() { Registry().push_back(this); }
Canvas::~Canvas() { Unregister(this); }

float Canvas::ComputeScale(Vec2 screen) const {
    const float rw = referenceResolution.x > 0.0f ? referenceResolution.x : 720.0f;
    const float rh = referenceResolution.y > 0.0f ? referenceResolution.y : 1280.0f;
    const float sx = std::max(screen.x, 1.0f) / rw;
    const float sy = std::max(screen.y, 1.0f) / rh;
    switch (scaleMode) {
        case CanvasScaleMode::Expand:
            return std::min(sx, sy);
        case CanvasScaleMode::MatchWidthOrHeight: {
            // Blending in log space keeps the result symmetric: halving the width and doubling
            // the height at 0.5 leaves the scale unchanged.
            const float t = Mathf::Clamp01(matchWidthOrHeight);
            return std::exp2(std::log2(sx) * (1.0f - t) + std::log2(sy) * t);
        }
        case CanvasScaleMode::ConstantPixelSize:
            return constantScale > 0.0f ? constantScale : 1.0f;
    }
    return std::min(sx, sy);
}

}  // namespace engine
