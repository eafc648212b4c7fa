#include "game/characters/Bullet.h"

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/ProjectileSweep.h"

#include <algorithm>
#include "game/characters/Boss.h"
#include "game/characters/BossBullet.h"
#include "game/characters/EnemyBullet.h"
#include "game/core/PlayEvents.h"

void Bullet::FixedUpdate() {
    // What the coming step carries the bullet through is hit now: at 10 m/s a step is a fifth
    // of a metre, and a thin target must not fall between two steps.
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body || gameObject()->isDestroyPending()) return;
    const engine::Vec3 v = body->velocity();
    const float travel = glm::length(v) * engine::Time::fixedDeltaTime();
    const engine::Bounds b = GetComponent<engine::Collider>() ? GetComponent<engine::Collider>()->bounds() : engine::Bounds{};
    const float radius = std::max(0.01f, b.extents.x);
    for (const game::projectiles::Met& m : game::projectiles::AlongTheWay(gameObject(), transform()->position(), v, travel, radius)) {
        if (gameObject()->isDestroyPending()) break;
        if (m.trigger) {
            OnTriggerEnter(m.collider);
        } else {
            engine::GameObject* other = m.collider->gameObject();
            HitSolid(other);
            // An enemy shot met on the way hears of it too, as from a contact.
            if (auto* shot = other->GetComponent<EnemyBullet>()) shot->StruckBy(gameObject());
            if (auto* shot = other->GetComponent<BossBullet>()) shot->StruckBy(gameObject());
        }
    }
}

void Bullet::OnCollisionEnter(const engine::Collision& c) { HitSolid(c.gameObject); }

void Bullet::HitSolid(engine::GameObject* other) {
    // Once spent (its sweep found the target before the step's own contact did) it hits no more.
    if (!other || gameObject()->isDestroyPending()) return;
    game::PlayEvents* gm = game::PlayEvents::Current();
    const engine::Vec3 at = other->transform()->position();
    // A shooter already on its way out (two bullets in one step) is scored once.
    if (other->CompareTag("enemyai") && !other->isDestroyPending()) {
        if (gm) {
            gm->Effect(at, "plus_10_flytext");
            gm->Effect(at, "enemyPop");
        }
        engine::Destroy(other);
        engine::Destroy(gameObject());
    } else if (other->CompareTag("enemybullet")) {
        // The enemy projectile removes itself (this bullet is not the father), perhaps already
        // earlier in this step.
        if (gm) gm->Effect(at, "plus_10_flytext");
        engine::Destroy(gameObject());
    }
}

void Bullet::OnTriggerEnter(engine::Collider* other) {
    if (!other || gameObject()->isDestroyPending()) return;
    engine::GameObject* obj = other->gameObject();
    if (!obj->CompareTag("boss") || obj->isDestroyPending()) return;
    game::PlayEvents* gm = game::PlayEvents::Current();
    if (Boss::bossHealth <= 0.0f) {
        const engine::Vec3 at = obj->transform()->position();
        if (gm) {
            gm->Effect(at, "fireblastBig");
            gm->Effect(at, "plus_10_flytext");
        }
        if (Boss* boss = obj->GetComponent<Boss>()) boss->DisablePathBlockerWallFunc();
        engine::Destroy(obj);
    } else {
        Boss::bossHealth -= 1.0f;
        Boss::BossLifeBarRefreshFunc();
        engine::Destroy(gameObject());
    }
}
