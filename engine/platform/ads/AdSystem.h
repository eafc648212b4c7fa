// Runs the simulated ad network once per frame: loads progress, the video on screen plays,
// and the queued notifications are delivered, on the main thread, before the frame's Update.
// Its priority puts it after the UI system, so a tap on the ad's close button is answered in
// the same frame. The ads stand still in a world without it.
#pragma once

#include "engine/core/World.h"

namespace engine {

class AdSystem final : public EngineSystem {
public:
    AdSystem() { priority = 20; }
    void OnFrameStart() override;
};

}  // namespace engine
