// Wakes the shooting enemies and the boss as they come inside its trigger volume; the boss's
// life bar appears as it wakes.
#pragma once

#include "engine/core/Behaviour.h"

class ObjectDetector : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};
