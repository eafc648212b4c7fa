// The kids' cage: the door and the kids appear 5 s after the level starts, and the door opens
// once the level is finished so the kids can run to the father.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Animator;
}

class Cagedoor : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> childDoorObj;
    engine::Ref<engine::GameObject> allKidsParentObj;
    engine::Ref<engine::Animator> _animator;

    void Awake() override;
    void Start() override;
    void Update() override;

    // "enabledoor" only; any other purpose does nothing.
    engine::Coroutine DelayFunc(std::string purpose);
};
