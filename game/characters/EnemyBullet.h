// The shooter's slow bullet: flies straight on at 1 unit per second until it hits something;
// it ends the level when it hits the father while he has control.
#pragma once

#include "engine/core/Behaviour.h"

class EnemyBullet : public engine::Behaviour {
public:
    static constexpr float kSpeed = 1.0f;

    void Update() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    // The father's body is a trigger volume: reaching it counts as hitting him.
    void OnTriggerEnter(engine::Collider* other) override;
    // A swept test of another projectile found this one in its way: as a contact would.
    void StruckBy(engine::GameObject* other);

    // The flight and contact rules of every enemy projectile (BossBullet uses them too).
    // `passingThrough` is the projectile's own note that it is flying through the father.
    // `lifeCost` 0: reaching the father ends the attempt; above 0: it costs him that much of
    // his life instead.
    static void FlyOn(engine::Behaviour& projectile, float speed, bool& passingThrough, float lifeCost = 0.0f);
    static void Hit(engine::Behaviour& projectile, engine::GameObject* other, bool& passingThrough,
                    float lifeCost = 0.0f);
    static void HitTrigger(engine::Behaviour& projectile, engine::Collider* other, bool& passingThrough,
                           float lifeCost = 0.0f);

private:
    bool passingThrough_ = false;
};
