// Per-frame audio work: ends voices on the game clock when there is no device, and lets go of
// finished clips. Register it with World::AddSystem.
#pragma once

#include "engine/core/World.h"

namespace engine {

class AudioSystem final : public EngineSystem {
public:
    AudioSystem() { priority = 100; }
    void OnFrameEnd() override;
};

}  // namespace engine
