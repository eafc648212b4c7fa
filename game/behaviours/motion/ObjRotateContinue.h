// An endless spin about one axis, in a random direction, one run per `rotatingSpeed` seconds.
#pragma once

#include "engine/core/Behaviour.h"

#include <string>

class ObjRotateContinue : public engine::Behaviour {
public:
    bool x = false;
    bool y = false;
    bool z = true;
    float rotatingSpeed = 300.0f;
    std::string directionString = "null";

    void Start() override;
};

namespace game::motion {
// x wins over y, y over z; z otherwise. Then a coin flip for the direction.
void StartContinuousSpin(engine::GameObject* obj, bool x, bool y, float seconds, std::string& directionString);
}  // namespace game::motion
