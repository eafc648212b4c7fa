// Fades and locks a whole subtree of UI at once (screen fades, a pop-up's backdrop).
#pragma once

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;          // multiplies every colour drawn below (and on) this object
    bool interactable = true;    // false: buttons below ignore clicks (and look dimmed)
    bool blocksRaycasts = true;  // false: nothing below takes presses (they fall through)
};

}  // namespace engine
