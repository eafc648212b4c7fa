// Small value types shared by the widgets: rectangles, text alignment and font style.
#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle. Which corner (x, y) is depends on who hands it out:
// RectTransform::ScreenRect() uses screen pixels with the origin at the bottom-left,
// GUI::Label takes pixels with the origin at the top-left, as immediate-mode GUIs do.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    static Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    // Inclusive of the min edge, exclusive of the max edge, so touching rects never share a point.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool Overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// 0 = left, 1 = centre, 2 = right.
inline int HorizontalIndex(TextAnchor a) { return int(a) % 3; }
// 0 = upper, 1 = middle, 2 = lower.
inline int VerticalIndex(TextAnchor a) { return int(a) / 3; }

// Bold is the game's display face (Comfortaa Bold); Regular is its lighter sibling for body text.
enum class FontStyle { Bold, Regular };

}  // namespace engine
