// The father's shot as the enemies' shots see it when they meet it: they strike it without
// knowing its class (the father's bullet knows theirs).
#pragma once

#include "engine/core/GameObject.h"

namespace game {

class FatherShot {
public:
    // Another shot met this one in flight.
    virtual void Struck(engine::GameObject* other) = 0;

protected:
    ~FatherShot() = default;
};

}  // namespace game
