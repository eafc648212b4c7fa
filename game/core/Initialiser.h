// The controller of the start-up scene: loads the saved values, sets the platform flags and
// the physics step for weak graphics devices, switches the analytics object, and loads the
// gameplay scene while a pulsing "Loading..." label is shown.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class Initialiser : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> analyticsObj;
    engine::Ref<engine::Text> loadingText;
    // The "Loading..." label's alpha at its faintest (it breathes up to full).
    static constexpr float kLoadingFaintest = 0.55f;

    // Saved levels beyond this are taken as this: far more levels than anyone plays, and far
    // enough below the int range that "the next level" can never overflow.
    static constexpr int kHighestLevelAccepted = 1000000;

    void Awake() override;
    void Update() override;

    void InisialisationFunc();
    void platformDetectorFunc();
    engine::Coroutine LoadSceneCustom();
};
