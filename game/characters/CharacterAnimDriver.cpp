#include "game/characters/CharacterAnimDriver.h"

#include "engine/animation/Animator.h"
#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Transform.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/gameplay/GameplayManager.h"

namespace game {

namespace {

void SetParam(engine::Animator* a, const char* name, bool value) {
    if (a) a->SetBool(name, value);
}

// The slide ducks the collider to 1.6 high; standing it is 2 high, on the feet.
void SetColliderHeight(engine::BoxCollider* box, float centreY, float sizeY) {
    if (!box) return;
    engine::Vec3 c = box->center();
    engine::Vec3 s = box->size();
    c.y = centreY;
    s.y = sizeY;
    box->SetCenter(c);
    box->SetSize(s);
}

constexpr const char* kDances[4] = {"dance0", "dance1", "dance2", "dance3"};

}  // namespace

void KickOn(engine::Animator* animator) {
    SetParam(animator, engine::Random::Range(1, 3) == 1 ? "kick1" : "kick2", true);
}

void KickOff(engine::Animator* animator) {
    SetParam(animator, "kick1", false);
    SetParam(animator, "kick2", false);
}

engine::Coroutine RefreshCharacterAnims(CharacterAnimFlags f, engine::Ref<engine::Animator> animator,
                                        engine::Ref<engine::BoxCollider> collider) {
    engine::Animator* a = animator.get();
    if (*f.die) {
        SetParam(a, "die", true);
        *f.walk = false;
        *f.dance = false;
        SetParam(a, "slide", false);
        SetParam(a, "jump", false);
        KickOff(a);
    } else if (*f.walk) {
        SetParam(a, "walking", true);
        if (*f.slide) {
            SetParam(a, "slide", true);
            SetColliderHeight(collider.get(), 0.8f, 1.6f);
            co_await engine::WaitForSeconds(0.8f);
            SetColliderHeight(collider.get(), 1.0f, 2.0f);
            *f.slide = false;
        } else if (*f.jump) {
            SetParam(a, "jump", true);
        } else if (*f.kick) {
            KickOn(a);
        } else {
            SetParam(a, "slide", false);
            SetParam(a, "jump", false);
            SetParam(a, "die", false);
            KickOff(a);
        }
    } else if (*f.dance) {
        if (*f.danceOnlyOnce) {
            SetParam(a, "walking", false);
            SetParam(a, kDances[engine::Random::Range(0, 4)], true);
            *f.danceOnlyOnce = false;
        }
    } else {
        SetParam(a, "walking", false);
        SetParam(a, "slide", false);
        SetParam(a, "jump", false);
        SetParam(a, "die", false);
        KickOff(a);
    }
    co_await engine::NextFrame();
}

engine::Coroutine CharacterGetHit(engine::Behaviour* character, bool* isActive, engine::Ref<engine::Animator> animator) {
    engine::Ref<engine::GameObject> self(character->gameObject());
    *isActive = false;
    if (GameplayManager* gm = GameplayManager::_instance()) gm->CreateEfxFunc(self->transform()->position(), "enemyPop");
    SoundsAndSfxHandler::JabaihitSFXPlay();
    SetParam(animator.get(), "walk", false);
    co_await engine::NextFrame();
    if (self) engine::Destroy(self.get());
}

void FreeCharacterBody(engine::Rigidbody* body) {
    if (!body) return;
    body->SetConstraints(engine::RigidbodyConstraints::None);
    body->WakeUp();
    // Backwards, as if struck from the front, and a little to one side.
    const engine::Transform* t = body->transform();
    const engine::Vec3 axis = -t->right() + t->forward() * engine::Random::Range(-0.4f, 0.4f);
    body->SetAngularVelocity(axis * 2.0f);
}

void CharacterBallContact(const engine::Collision& c, bool* jump, bool touching) {
    if (c.gameObject && c.gameObject->CompareTag("innerball")) *jump = !touching;
}

}  // namespace game
