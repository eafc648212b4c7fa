/*
 * Turns a touch by a "Player" object, solid or trigger, into a blast one frame later. Explode
 * gathers the colliders in range, then pushes bodies and destroys "enemyai" objects in a single
 * pass with no further wait.
 */
#include "game/characters/Grenade.h"

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/PlayEvents.h"

void Grenade::OnCollisionEnter(const engine::Collision& c) {
    if (c.gameObject && c.gameObject->CompareTag("Player")) StartCoroutine(Explode());
}

void Grenade::OnTriggerEnter(engine::Collider* other) {
    if (other && other->gameObject()->CompareTag("Player")) StartCoroutine(Explode());
}

engine::Coroutine Grenade::Explode() {
    co_await engine::NextFrame();
    const engine::Vec3 centre = transform()->position();
    const std::vector<engine::Collider*> found = engine::Physics::OverlapSphere(centre, explosionRadius);
    // The blast may destroy what it finds: hold them by handle.
    std::vector<engine::Ref<engine::Collider>> hits(found.begin(), found.end());
    game::PlayEvents* gm = game::PlayEvents::Current();
    // Without a PlayEvents the push and the kills still happen; only the effects are left out.
    if (gm) gm->Effect(centre, "fireblast");
    for (const engine::Ref<engine::Collider>& hit : hits) {
        if (!hit) continue;
        engine::GameObject* obj = hit->gameObject();
        if (!obj->CompareTag("Player")) {
            if (auto* body = obj->GetComponent<engine::Rigidbody>()) {
                body->AddExplosionForce(force, centre, explosionRadius, 0.0f, engine::ForceMode::Force);
            }
        }
        // The search returns colliders, so an object with two of them can turn up twice. The
        // pending check gives it one flytext, one pop and one Destroy.
        if (obj->CompareTag("enemyai") && !obj->isDestroyPending()) {
            if (gm) {
                const engine::Vec3 at = obj->transform()->position();
                gm->Effect(at, "plus_10_flytext");
                gm->Effect(at, "enemyPop");
            }
            engine::Destroy(obj);
        }
    }
}
