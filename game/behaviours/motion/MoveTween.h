// Slides its object back and forth toward a marker object's x coordinate.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

#include <string>

class MoveTween : public engine::Behaviour {
public:
    bool x = false;
    bool y = false;  // kept for the scenes; the axis is y whenever x is clear
    engine::Ref<engine::GameObject> destination;
    std::string directionString = "null";

    void Start() override;
};
