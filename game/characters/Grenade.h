// A grenade lying in the level: the father's touch sets it off, pushing loose bodies away and
// killing the shooters around it. It stays where it is, so every touch sets it off again.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"

class Grenade : public engine::Behaviour {
public:
    float explosionRadius = 5.0f;
    float force = 100.0f;
    float delay = 3.0f;
    float countDown = 0.0f;
    bool hasExploded = false;

    void OnCollisionEnter(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider* other) override;
    engine::Coroutine Explode();
};
