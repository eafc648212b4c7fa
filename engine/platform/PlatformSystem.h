// Delivers the platform services' answers on the main thread, at the start of each frame
// (after input), so behaviours see them in the same frame's Update.
#pragma once

#include "engine/core/World.h"

namespace engine {

class PlatformSystem final : public EngineSystem {
public:
    PlatformSystem() { priority = -90; }
    void OnFrameStart() override;
};

}  // namespace engine
