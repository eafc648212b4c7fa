// A scrolling list: drag inside this object's rect to move its `content` child (vertically by
// default), with inertia, kept so the content always covers the viewport (shorter content
// sticks to the top, or the left). A drag that starts on a button of the list cancels that
// button's press once it has moved further than dragThreshold. The mouse wheel over the list
// moves it too, wheelStep canvas units a notch. Give the viewport clipChildren.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class RectTransform;

class ScrollRect final : public Component {
public:
    Ref<RectTransform> content;  // a direct child of this object
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float dragThreshold = 12.0f;      // canvas units
    float wheelStep = 120.0f;         // canvas units per wheel notch

    Vec2 velocity() const { return velocity_; }  // canvas units per second
    void StopMovement() { velocity_ = {0.0f, 0.0f}; }
    bool isDragging() const { return dragging_; }

private:
    friend class UISystem;
    Vec2 velocity_{0.0f, 0.0f};
    bool dragging_ = false;
};

}  // namespace engine
