// A flat throb of the object's scale in x and z.
#pragma once

#include "engine/core/Behaviour.h"

class punchScaleTween : public engine::Behaviour {
public:
    void Start() override;
};
