#include "game/characters/EnemyBullet.h"

#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/FatherShot.h"
#include "game/characters/HumanAnimController.h"
#include "game/characters/ProjectileSweep.h"
#include "game/core/StaticChecks.h"
#include "game/core/FatherLife.h"
#include "game/core/PlayEvents.h"

#include <algorithm>

namespace {
// The father is his "Player" volume and also his figure's own solid body, which carries his
// animation driver: a shot meeting either has reached him.
bool IsFather(const engine::GameObject* o) { return o->CompareTag("Player") || o->GetComponent<HumanAnimController>(); }

bool StillInsideFather(const engine::Collider* own) {
    const engine::Bounds b = own->bounds();
    const float radius = std::max(b.extents.x, std::max(b.extents.y, b.extents.z));
    for (engine::Collider* c : engine::Physics::OverlapSphere(b.center, radius)) {
        if (c != own && IsFather(c->gameObject())) return true;
    }
    return false;
}
}  // namespace

void EnemyBullet::FlyOn(engine::Behaviour& projectile, float speed, bool& passingThrough, float lifeCost) {
    engine::Transform* t = projectile.transform();
    const float travel = speed * engine::Time::deltaTime();
    // What this frame's move passes through is hit first, so no speed carries a shot through
    // the father (or through a wall) between two looks.
    if (auto* own = projectile.GetComponent<engine::Collider>(); own && travel > 0.0f) {
        const float radius = std::max(0.01f, own->bounds().extents.x);
        for (const game::projectiles::Met& m :
             game::projectiles::AlongTheWay(projectile.gameObject(), t->position(), t->forward(), travel, radius)) {
            if (projectile.gameObject()->isDestroyPending()) return;
            if (m.trigger) {
                HitTrigger(projectile, m.collider, passingThrough, lifeCost);
            } else if (!passingThrough || !IsFather(m.collider->gameObject())) {
                engine::GameObject* other = m.collider->gameObject();
                Hit(projectile, other, passingThrough, lifeCost);
                // The father's bullet met on the way hears of it too, as from a contact.
                if (auto* bullet = other->GetComponent<game::FatherShot>()) bullet->Struck(projectile.gameObject());
            }
        }
        if (projectile.gameObject()->isDestroyPending()) return;
    }
    t->SetPosition(t->position() + t->forward() * travel);
    // The body is there for its contacts only: what it bumps into must not steer it.
    if (auto* body = projectile.GetComponent<engine::Rigidbody>(); body && !body->isKinematic()) {
        body->SetVelocity(engine::Vec3(0.0f));
        body->SetAngularVelocity(engine::Vec3(0.0f));
    }
    if (passingThrough) {
        auto* own = projectile.GetComponent<engine::Collider>();
        if (!own || !StillInsideFather(own)) {
            if (own) own->SetIsTrigger(false);
            passingThrough = false;
        }
    }
}

void EnemyBullet::Hit(engine::Behaviour& projectile, engine::GameObject* other, bool& passingThrough, float lifeCost) {
    if (!other) return;
    game::PlayEvents* gm = game::PlayEvents::Current();
    // The father is checked even when this shot struck something else earlier in the same
    // step (his figure, inside his volume): the hit on him must not depend on contact order.
    if (IsFather(other)) {
        if (!StaticChecks::canManualControl) {
            // After the finish or a death he is out of reach: the shot flies on through him,
            // its body sensing only until it is out the other side.
            if (!passingThrough) {
                if (auto* own = projectile.GetComponent<engine::Collider>()) own->SetIsTrigger(true);
                passingThrough = true;
            }
            return;
        }
        if (gm) {
            if (lifeCost > 0.0f) {
                // His volume and his figure may both be met in one step: one hit a shot.
                if (projectile.gameObject()->isDestroyPending()) return;
                gm->FatherHurt(lifeCost, "boss");
            } else {
                game::life::NoteDeath("shot");
                gm->GameOver();
            }
            gm->Effect(other->transform()->position(), "bulletPop");
        }
        engine::Destroy(projectile.gameObject());
        return;
    }
    if (projectile.gameObject()->isDestroyPending() || passingThrough) return;  // one pop per shot
    if (gm) gm->Effect(other->transform()->position(), "bulletPop");
    engine::Destroy(projectile.gameObject());
}

void EnemyBullet::HitTrigger(engine::Behaviour& projectile, engine::Collider* other, bool& passingThrough,
                             float lifeCost) {
    // Other trigger volumes (ranges, detectors, pickups) are flown through.
    if (other && other->gameObject()->CompareTag("Player")) Hit(projectile, other->gameObject(), passingThrough, lifeCost);
}

void EnemyBullet::Update() { FlyOn(*this, kSpeed, passingThrough_); }

void EnemyBullet::StruckBy(engine::GameObject* other) { Hit(*this, other, passingThrough_); }
void EnemyBullet::OnCollisionEnter(const engine::Collision& c) { Hit(*this, c.gameObject, passingThrough_); }
void EnemyBullet::OnTriggerEnter(engine::Collider* other) { HitTrigger(*this, other, passingThrough_); }
