// The melee enemy: faces the father and (when switched on) walks at him; an axe kills it,
// and touching the father loses the level 2.2 s later if he is still within reach then (a
// father who walked on is missed, and the enemy takes up where he was).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Animator;
}

class EnemyController : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> _animator;
    float moveSpeed = 1.0f;  // units per second
    engine::Ref<engine::GameObject> playerSkinObj;
    // Nothing in the game turns this on; a level may, to make the enemy advance.
    bool isActive = false;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider* other) override;

    // "gethit" (struck by an axe) or "attack" (caught the father); anything else does nothing.
    engine::Coroutine DelayFunc(std::string purpose);

private:
    void SetFlags(bool walk, bool gethit, bool die, bool attack);
    // Hit or attacking: its own sequence drives the animation from then on.
    bool reacting_ = false;
    bool attacking_ = false;  // a blow is on its way
    bool GetBool(const char* name) const;
};
