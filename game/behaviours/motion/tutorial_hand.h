// The tutorial's pointing hand, sliding toward a marker and back.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class tutorial_hand : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> destination;

    void Start() override;
};
