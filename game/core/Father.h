// What the guards, the gunmen, the pile of balls and the followers ask of the father: where
// he is, to drop the guard he was chasing, and his fall when the attempt is lost. The father's
// controller answers it; Current() is null while there is no father.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Transform.h"
#include "game/core/Located.h"

namespace game {

class Father : public Located<Father> {
public:
    virtual engine::Transform* FatherTransform() = 0;
    // The guard he was walking at is no target any more.
    virtual void DropAutoTarget() = 0;
    // He falls and, a moment later, the attempt is lost; the caller starts it on itself.
    virtual engine::Coroutine FallAndLose() = 0;

protected:
    ~Father() = default;
};

}  // namespace game
