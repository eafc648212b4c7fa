// The UI's engine system: layout, pointer handling and drawing of every Canvas of the world.
//
// Frame stages (priority 10, so after the InputSystem at -100 and the renderer at 0):
//   OnFrameStart  layout, then the primary pointer: a press on the topmost interactable button
//                 under it (active objects only, inside every clipping ancestor) holds that
//                 button; a release over the same button clicks it. Handlers therefore run
//                 before this frame's Update. Input is never consumed. Dragging inside a
//                 ScrollRect scrolls it (and cancels the held button); lists glide on after.
//   OnRender      layout again (this frame's Update may have moved things), then draw every
//                 canvas into the UI draw lists, and start the record of OnGUI labels.
// Without a drawing context (headless tests) nothing is drawn; layout, hit testing and clicks
// work the same.
#pragma once

#include "engine/core/World.h"
#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Button;
class Canvas;
class RectTransform;
class ScrollRect;

class UISystem final : public EngineSystem {
public:
    UISystem();
    ~UISystem() override;

    void OnFrameStart() override;
    void OnRender() override;
    void OnComponentDestroyed(Component* c) override;

    // Lays out every canvas of the current world now (tests, the scripted driver).
    static void Layout();
    // The active (activeInHierarchy) button bound to this handler (any argument / exactly this
    // argument, "" = none); nullptr when none. Interactable or not.
    static Button* FindButton(std::string_view handlerName);
    static Button* FindButton(std::string_view handlerName, std::string_view argument);
    // Every active button, in draw order (bottom first).
    static std::vector<Button*> ActiveButtons();
    // The button a press at this screen point would hold (pixels, origin bottom-left), using
    // the last layout: the topmost raycast target under the point decides; nullptr when that
    // target belongs to no interactable button.
    static Button* ButtonAt(Vec2 screenPixels);
    // Every button a player sees and can reach, from the last layout: active, its rect as
    // drawn and cut by its clipping ancestors (a list's viewport) not empty, and its centre not
    // under another raycast target (a menu's backdrop, a card). Interactable or not: a greyed
    // button is still a control on the screen. Objects under `ignoring` (a pop-up being placed)
    // are left out and hide nothing.
    struct ButtonOnScreen {
        Button* button = nullptr;
        Rect rect;  // screen pixels, origin bottom-left
    };
    static std::vector<ButtonOnScreen> ReachableButtons(const GameObject* ignoring = nullptr);
    // The canvases of the current world in draw order.
    static std::vector<Canvas*> Canvases();

    // Counts of the last drawn frame (for the debug overlay and benchmarks).
    struct Stats {
        int elements = 0;   // texts and images drawn
        int vertices = 0;
        int buttons = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    void HandlePointer();
    void UpdateScrolls();
    void HandleWheel();
    Ref<Button> held_;
    Ref<ScrollRect> scroll_;  // the list under the current press
    Vec2 pressPos_{0.0f}, lastPos_{0.0f};
    Stats stats_{};
};

}  // namespace engine
