// A testing aid: the smoothed frame rate drawn in red across the top of the screen.
#pragma once

#include "engine/core/Behaviour.h"

class FPSDisplay : public engine::Behaviour {
public:
    float deltaTime = 0.0f;
    float framesTime = 0.0f;
    static constexpr float updateInterval = 10.0f;
    bool canshow = false;
    // Drawn only while true; it measures all the same (the debug overlay shows it on F).
    bool visible = true;

    void Start() override;
    void Update() override;
    void OnGUI() override;
};
