// The root of a screen of UI. Every UI object is a GameObject below a Canvas; the canvas fills
// the screen and converts canvas units (authored against a 720x1280 portrait phone) to pixels.
//
// Scale: by default the canvas "expands": scale = min(screenW / 720, screenH / 1280), so the
// whole 720x1280 reference area always fits on screen and the extra length of a taller or wider
// screen goes to the stretched panels (a 600x1400 phone gets a 720x1680 canvas). The
// match-width-or-height mode blends the two axis scales logarithmically instead.
//
// The canvas object itself always sits at the screen's bottom-left corner (position 0, scale 1),
// so a direct child's local position is its pivot's screen position in pixels.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

enum class CanvasScaleMode {
    Expand,              // min of the two axis scales (the default)
    MatchWidthOrHeight,  // log blend of the axis scales by matchWidthOrHeight (0 width .. 1 height)
    ConstantPixelSize,   // one canvas unit is one pixel times scaleFactorOverride
};

class Canvas final : public Component {
public:
    Vec2 referenceResolution{720.0f, 1280.0f};
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
    float matchWidthOrHeight = 0.5f;
    float constantScale = 1.0f;  // for ConstantPixelSize
    // Canvases draw in increasing sortOrder (ties: creation order); a higher one is on top and
    // receives the pointer first.
    int sortOrder = 0;

    // Pixels per canvas unit for a screen of this size.
    float ComputeScale(Vec2 screenPixels) const;
    // As of the last layout.
    float scaleFactor() const { return scaleFactor_; }
    // The canvas rect in canvas units (screen size / scale), as of the last layout.
    Vec2 size() const { return size_; }

    // Every live canvas component, in creation order (active or not, woken or not).
    static const std::vector<Canvas*>& All();

    Canvas();
    ~Canvas() override;

private:
    friend class UILayout;
    float scaleFactor_ = 1.0f;
    Vec2 size_{720.0f, 1280.0f};
};

}  // namespace engine
