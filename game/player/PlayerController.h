// The father's controller: taps to walking, contacts, death and bullet hits.
// Grows with the player controller work.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

#include <string>

class PlayerController : public engine::Behaviour {
public:
    static inline engine::Ref<PlayerController> _mainInstance;
    static PlayerController* _instance();

    void GameOverAtPlayerSideFunc();
    // The timed sequence for `purpose` ("gameovercall", "getbullethit"); the caller starts it.
    engine::Coroutine DelayFunc(std::string purpose);
};
