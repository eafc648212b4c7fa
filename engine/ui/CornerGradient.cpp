/*
 * Blends along the bottom and top edges by u, then between them by v, after clamping both.
 */
#include "engine/ui/CornerGradient.h"

namespace engine {

Color CornerGradient::Evaluate(float u, float v) const {
    u = Mathf::Clamp01(u);
    v = Mathf::Clamp01(v);
    const Color bottom = Lerp(bottomLeft, bottomRight, u);
    const Color top = Lerp(topLeft, topRight, u);
    return Lerp(bottom, top, v);
}

}  // namespace engine
