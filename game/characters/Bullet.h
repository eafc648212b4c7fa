// The father's bullet: kills shooters, wears the boss down and cancels enemy projectiles.
// GameplayManager::FireBulletFunc makes and launches it.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/characters/FatherShot.h"

class Bullet : public engine::Behaviour, public game::FatherShot {
public:
    bool onlyonce = true;

    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider* other) override;
    // A solid thing met, by contact or by a swept test (this bullet's or an enemy shot's).
    void Struck(engine::GameObject* other) override { HitSolid(other); }

private:
    void HitSolid(engine::GameObject* other);
};
