// The placement of a UI object inside its parent's rect, in canvas units.
//
// anchorMin/anchorMax are fractions of the parent rect (equal = a point anchor, different = the
// edges stretch with the parent); the object's rect size is (anchorMax - anchorMin) * parentSize
// + sizeDelta; anchoredPosition is the pivot's offset from the anchor reference point (the
// anchors' rectangle interpolated by the pivot). pivot (0..1 of the own rect) is the point
// positions, rotation and scale refer to.
//
// The convention the game relies on: after layout, the object's Transform world position is its
// pivot's screen position in pixels (origin bottom-left). Layout writes it every frame. If
// someone else moves the transform (a tween, game code, Instantiate at a screen point under the
// canvas), layout notices and takes the new position as the new anchoredPosition; if game code
// assigns anchoredPosition, that wins over a transform move of the same frame.
//
// The Transform's scale and rotation are honoured when drawing and hit testing (punch scales,
// spinning icons), about the pivot.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

#include <cstdint>

namespace engine {

class Canvas;

class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    // Children are drawn and hit only inside this rect (scrolling lists, masks).
    bool clipChildren = false;

    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
    void SetAnchor(Vec2 point) { anchorMin = anchorMax = point; }
    // Stretch to the parent's edges, inset by the given margins (canvas units).
    void Stretch(float left = 0.0f, float right = 0.0f, float bottom = 0.0f, float top = 0.0f);
    // The lower-left and upper-right corners of the rect relative to the anchor corners.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    // Size of the rect in canvas units, computed from the last laid-out parent size.
    Vec2 size() const;
    // Changes sizeDelta so the rect has this size with the current anchors.
    void SetSize(Vec2 sizeUnits);

    // --- results of the last layout (UISystem::Layout) ---
    // The drawn rect's bounding box in screen pixels, origin bottom-left (Transform scale and
    // rotation included). Empty before the first layout.
    Rect ScreenRect() const;
    // The rect in canvas units within its parent's rect (origin at the parent rect's min corner).
    Rect localRect() const { return localRect_; }
    // Is this screen point (pixels, origin bottom-left) inside the drawn rect?
    bool ContainsScreenPoint(Vec2 screenPixels) const;
    // The screen-pixel position of a point given as fractions of the rect (0,0 = lower-left).
    Vec2 ScreenPointOf(Vec2 normalizedInRect) const;
    Canvas* canvas() const;
    bool laidOut() const { return laidOut_; }

private:
    friend class UILayout;
    Rect localRect_{};             // canvas units, relative to the parent rect's min corner
    Vec2 pixelSize_{0.0f, 0.0f};   // rect size in pixels (before Transform scale)
    float scale_ = 1.0f;           // canvas scale at last layout
    bool laidOut_ = false;
    bool written_ = false;         // layout has written the transform at least once
    Vec3 writtenLocal_{0.0f};      // the local position layout last wrote
    Vec2 writtenAnchored_{0.0f};   // anchoredPosition at that write
    uint64_t writtenStamp_ = 0;    // the transform's change stamp right after that write
};

}  // namespace engine
