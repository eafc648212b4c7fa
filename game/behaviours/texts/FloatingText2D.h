// A screen text that removes itself 2 s after each time it is shown.
#pragma once

#include "engine/core/Behaviour.h"

class FloatingText2D : public engine::Behaviour {
public:
    void OnEnable() override;
};
