// Keeps a stationary gunman's figure in its firing pose: the animator's "aim" on, the firing
// gun shown and the patrol gun hidden (the shooters never patrol).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game::enemies {

class HoldAim : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> gunPetrol;
    engine::Ref<engine::GameObject> gunFire;

    void Start() override;
};

}  // namespace game::enemies
