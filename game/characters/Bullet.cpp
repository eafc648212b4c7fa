#include "game/characters/Bullet.h"

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/characters/Boss.h"
#include "game/gameplay/GameplayManager.h"

void Bullet::OnCollisionEnter(const engine::Collision& c) {
    engine::GameObject* other = c.gameObject;
    if (!other) return;
    GameplayManager* gm = GameplayManager::_instance();
    const engine::Vec3 at = other->transform()->position();
    // A shooter already on its way out (two bullets in one step) is scored once.
    if (other->CompareTag("enemyai") && !other->isDestroyPending()) {
        if (gm) {
            gm->CreateEfxFunc(at, "plus_10_flytext");
            gm->CreateEfxFunc(at, "enemyPop");
        }
        engine::Destroy(other);
        engine::Destroy(gameObject());
    } else if (other->CompareTag("enemybullet")) {
        // The enemy projectile removes itself (this bullet is not the father), perhaps already
        // earlier in this step.
        if (gm) gm->CreateEfxFunc(at, "plus_10_flytext");
        engine::Destroy(gameObject());
    }
}

void Bullet::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* obj = other->gameObject();
    if (!obj->CompareTag("boss") || obj->isDestroyPending()) return;
    GameplayManager* gm = GameplayManager::_instance();
    if (Boss::bossHealth <= 0.0f) {
        const engine::Vec3 at = obj->transform()->position();
        if (gm) {
            gm->CreateEfxFunc(at, "fireblastBig");
            gm->CreateEfxFunc(at, "plus_10_flytext");
        }
        if (Boss* boss = obj->GetComponent<Boss>()) boss->DisablePathBlockerWallFunc();
        engine::Destroy(obj);
    } else {
        Boss::bossHealth -= 1.0f;
        Boss::BossLifeBarRefreshFunc();
        engine::Destroy(gameObject());
    }
}
