// The four-corner gradient effect: tints the vertices of the Text or Image on the same object
// by bilinear interpolation of four colours over its rect (multiplied with the widget colour,
// so a white widget shows the gradient as is). Switch it with Component::SetEnabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CornerGradient final : public Component {
public:
    Color topLeft = Color::White();
    Color topRight = Color::White();
    Color bottomLeft = Color::White();
    Color bottomRight = Color::White();

    void SetVertical(Color top, Color bottom) { topLeft = topRight = top; bottomLeft = bottomRight = bottom; }
    void SetHorizontal(Color left, Color right) { topLeft = bottomLeft = left; topRight = bottomRight = right; }
    // u, v in 0..1 over the rect (0,0 = bottom-left).
    Color Evaluate(float u, float v) const;
};

}  // namespace engine
