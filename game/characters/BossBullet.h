// The boss's bullet: as the shooter's, at `bulletMoveSpeed`; reaching the father costs him a
// quarter of his life rather than the attempt.
#pragma once

#include "engine/core/Behaviour.h"

class BossBullet : public engine::Behaviour {
public:
    float bulletMoveSpeed = 5.0f;  // units per second

    void Update() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    // The father's body is a trigger volume: reaching it counts as hitting him.
    void OnTriggerEnter(engine::Collider* other) override;
    // A swept test of another projectile found this one in its way: as a contact would.
    void StruckBy(engine::GameObject* other);

private:
    bool passingThrough_ = false;
};
