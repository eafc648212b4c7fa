// A hint on screen that goes away for good once the level is finished.
#pragma once

#include "engine/core/Behaviour.h"

class HelpTxt : public engine::Behaviour {
public:
    void Update() override;
};
