/*
 * Solid contacts and trigger entries both end in Stop(), which shows two effects where the enemy
 * stood and then destroys it.
 */
#include "game/characters/StopEnemy.h"

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/PlayEvents.h"

void StopEnemy::Stop(engine::GameObject* enemy) {
    // An enemy already awaiting destruction is skipped, so touching the barrier twice does not
    // show the effects twice.
    if (!enemy || !enemy->CompareTag("enemyai") || enemy->isDestroyPending()) return;
    const engine::Vec3 at = enemy->transform()->position();
    if (game::PlayEvents* gm = game::PlayEvents::Current()) {
        gm->Effect(at, "plus_10_flytext");
        gm->Effect(at, "enemyPop");
    }
    engine::Destroy(enemy);
}

void StopEnemy::OnCollisionEnter(const engine::Collision& c) { Stop(c.gameObject); }

void StopEnemy::OnTriggerEnter(engine::Collider* other) {
    if (other) Stop(other->gameObject());
}
