// Internal to engine/ui: the layout pass and the flattened draw list it leaves behind (used by
// drawing and hit testing). Not for game code; use UISystem.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/UiTypes.h"

#include <vector>

namespace engine {

class Canvas;
class GameObject;
class RectTransform;

struct UINode {
    Ref<RectTransform> rect;
    GameObject* object = nullptr;
    float canvasScale = 1.0f;
    bool clipped = false;   // inside a clipping ancestor
    Rect clip{};            // that clip, screen pixels (origin bottom-left)
    float alpha = 1.0f;     // product of the CanvasGroup alphas above and on the object
    bool groupInteractable = true;
    bool blocksRaycasts = true;
    int parentIndex = -1;   // index of the parent node in the list, -1 for a canvas
};

class UILayout {
public:
    // Lays out every root canvas of the current world; returns the nodes in draw order.
    static const std::vector<UINode>& Run();
    // The nodes of the last Run (objects destroyed since then test false on `rect`).
    static const std::vector<UINode>& nodes();
    static std::vector<Canvas*> RootCanvases();

private:
    struct Parent;
    static void LayoutChildren(GameObject* go, const Parent& p, int parentIndex, std::vector<UINode>& out);
};

}  // namespace engine
