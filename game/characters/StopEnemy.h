// A barrier that removes the shooting enemies that reach it.
#pragma once

#include "engine/core/Behaviour.h"

class StopEnemy : public engine::Behaviour {
public:
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void Stop(engine::GameObject* enemy);
};
