// A patrolling guard: aims at the father while he stands in its range, and is kicked out of
// the level. Its root holds the live guard (child 0, carrying this) and its rag-doll (child 1,
// switched off until the kick). A direct child of the live guard is its firing range, a
// trigger tagged "enemyrange".
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Animator;
}

class SmallEnemyController : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> _animator;
    float moveSpeed = 1.0f;
    // True until the guard is kicked: the father kicks only an active guard.
    bool isActive = true;
    engine::Ref<engine::GameObject> gunPetrol;
    engine::Ref<engine::GameObject> gunFire;
    engine::Ref<engine::GameObject> enemyRangeObj;    // its renderer's "_Color" tells patrol from aim
    engine::Ref<engine::GameObject> enemyCausionObj;  // shown while aiming
    engine::Gradient enemyRangeColors;                // key 0 patrol, key 1 aim

    void Awake() override;
    void Update() override;

    void Aim();
    void Walk();
    void CausionOnFunc();
    void CausionOffFunc();
    // "gethit": the kick, from the touch to the rag-doll taking over. The player controller
    // starts it and owns it, so it runs on after the live guard is switched off.
    engine::Coroutine DelayFunc(std::string purpose);

private:
    void SetRangeColor(int key);
};
