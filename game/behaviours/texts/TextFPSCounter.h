// A testing aid: the frame rate of each half-second window, written into a text widget and
// coloured by how healthy it is.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class TextFPSCounter : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;
    bool show = false;
    static constexpr float updateInterval = 0.5f;
    int framesCount = 0;
    float framesTime = 0.0f;

    void Start() override;
    void Update() override;
};
