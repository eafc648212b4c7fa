// The knocked-out guard: switched on in place of the live guard, it turns red, is flung up
// and forward, and 2 s later bursts into 50 coins and takes the whole guard with it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody;
}

class SmallEnemyRegdoll : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> mainParentObj;  // the guard's root
    engine::Ref<engine::GameObject> playerSkinObj;  // the rag-doll's body
    float minForce = 400.0f;
    float maxForce = 600.0f;
    engine::Ref<engine::Rigidbody> _rb;

    void OnEnable() override;
    void Start() override;
    // The coin burst; the rag-doll starts it itself.
    engine::Coroutine DelayFunc();

    // Whether its guard has been kicked: the live guard of the same root is no longer active.
    bool GuardKicked() const;

private:
    // Turns red, flies and bursts: once, for the kick that switched it on.
    void Launch();
    bool started_ = false;
    bool launched_ = false;
};
