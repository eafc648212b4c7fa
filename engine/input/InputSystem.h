// Applies queued input at the start of every frame.
#pragma once

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

class InputSystem final : public EngineSystem {
public:
    InputSystem() { priority = -100; }
    void OnFrameStart() override { Input::BeginFrame(); }
};

}  // namespace engine
