// The debug overlay: what a desktop run cannot feel or would not otherwise see. With the F key
// (F3 in the level editor, where F frames the selection) it shows the frame statistics (frame
// time, draw calls, triangles), the game's own frame-rate counter (FPSDisplay, the red rate
// across the top) and a "buzz" badge while the phone would vibrate; `showBuzz` (--verbose)
// keeps the badge on without the statistics. A player sees neither: on a desktop the vibration
// is simply not felt. It lives across scene loads.
#pragma once

#include "engine/core/Behaviour.h"

#include <string>

class FPSDisplay;

namespace app {

class DebugOverlay : public engine::Behaviour {
public:
    bool showStats = false;
    bool showBuzz = false;
    // The key that shows and hides the statistics: F in the game; the level editor, where F
    // frames the selection, gives it F3.
    std::string statsKey = "f";
    // Pixels kept free under the statistics line (the editor's status bar).
    float statsMarginBottom = 0.0f;

    void Update() override;
    void OnGUI() override;

    // Creates the overlay's object (kept across scene loads).
    static DebugOverlay* Create();

private:
    float smoothedFrame_ = 1.0f / 60.0f;
    FPSDisplay* counter_ = nullptr;  // on the overlay's object
};

}  // namespace app
