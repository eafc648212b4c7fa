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
#include "game/core/PlayEvents.h"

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

// How hard a death throws the body back off the ball pile, metres per second.
constexpr float kFallBackSpeed = 1.4f;
constexpr float kFallUpSpeed = 1.2f;
// How far a lying figure's head reaches below his back, as a share of his standing height.
constexpr float kHeadBelowBackShare = 0.17f;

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
    if (game::PlayEvents* gm = game::PlayEvents::Current()) gm->Effect(self->transform()->position(), "enemyPop");
    SoundsAndSfxHandler::JabaihitSFXPlay();
    SetParam(animator.get(), "walk", false);
    co_await engine::NextFrame();
    if (self) engine::Destroy(self.get());
}

void FreeCharacterBody(engine::Rigidbody* body, engine::BoxCollider* box) {
    if (!body) return;
    if (!box) {
        body->SetConstraints(engine::RigidbodyConstraints::None);
        // Backwards, as if struck from the front, and a little to one side: a body balanced on
        // a ball would otherwise stand there for ever.
        const engine::Transform* t = body->transform();
        const engine::Vec3 axis = -t->right() + t->forward() * engine::Random::Range(-0.4f, 0.4f);
        body->SetAngularVelocity(axis * 2.0f);
        body->WakeUp();
        return;
    }
    // The death sequence may run again while it is under way; the body lies down once.
    if (!engine::HasAny(body->constraints(), engine::RigidbodyConstraints::FreezePositionY)) return;
    // Lying on his back: as long as he was tall, his depth for thickness, reaching back from
    // his feet, which is where the clip leaves his head. Physics moves the body but never
    // turns it, since the clip has already turned the figure: he drops off whatever he stood
    // on, backwards, and comes to rest flat on the floor.
    const engine::Vec3 standing = box->size();
    const engine::Vec3 lying(standing.x, standing.z * 0.6f, standing.y);
    // The big round head reaches below the back of a figure lying down; the box reaches as
    // low, so the head rests on the floor rather than in it.
    const float headBelowBack = standing.y * kHeadBelowBackShare;
    box->SetSize(lying + engine::Vec3(0.0f, headBelowBack, 0.0f));
    box->SetCenter(engine::Vec3(0.0f, (lying.y - headBelowBack) * 0.5f, -lying.z * 0.5f));
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    const engine::Transform* t = body->transform();
    body->SetVelocity(-t->forward() * kFallBackSpeed + engine::Vectors::up * kFallUpSpeed);
    body->WakeUp();
}

void CharacterBallContact(const engine::Collision& c, bool* jump, bool touching) {
    if (c.gameObject && c.gameObject->CompareTag("innerball")) *jump = !touching;
}

}  // namespace game
