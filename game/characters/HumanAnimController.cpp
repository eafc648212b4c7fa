/*
 * Feeds the father's flags to the shared animation driver each frame and passes his contacts on to
 * the shared ball and coin rules. Start must run first, since it clears the flags and finds the
 * animator. DieFunc ends the normal refresh: from then on only "die" is written.
 */
#include "game/characters/HumanAnimController.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/CoinPickup.h"
#include "game/characters/CharacterAnimDriver.h"

HumanAnimController* HumanAnimController::_instance() {
    // Searches only when the handle is empty, and returns null when the scene has no such driver.
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<HumanAnimController>();
    return _mainInstance.get();
}

void HumanAnimController::ResetFlags() { walk = slide = jump = dance = kick = die = false; }

void HumanAnimController::Start() { InitialisationFunc(); }

void HumanAnimController::InitialisationFunc() {
    ResetFlags();
    danceOnlyOnce = true;
    _animator = GetComponent<engine::Animator>();
}

void HumanAnimController::Update() { RefreshAnimsFunc(); }

void HumanAnimController::RefreshAnimsFunc() {
    // The death sequence clears the die flag once the result screen is up; a fallen man stays
    // down behind it instead of getting up to idle on his back.
    if (fallen_) {
        if (_animator) _animator->SetBool("die", true);
        return;
    }
    // The first six pointers lead to the static flags, the last to this object's own
    // danceOnlyOnce.
    game::CharacterAnimFlags flags{&walk, &slide, &jump, &dance, &kick, &die, &danceOnlyOnce};
    StartCoroutine(game::RefreshCharacterAnims(flags, _animator, GetComponent<engine::BoxCollider>()));
}

void HumanAnimController::KickOnFunc() { game::KickOn(_animator.get()); }
void HumanAnimController::KickOffFunc() { game::KickOff(_animator.get()); }

void HumanAnimController::DieFunc() {
    // Stops further refreshes from the next frame on; InitialisationFunc does not clear it.
    fallen_ = true;
    game::FreeCharacterBody(GetComponent<engine::Rigidbody>(), GetComponent<engine::BoxCollider>());
}

engine::Coroutine HumanAnimController::DelayFunc(std::string purpose) {
    if (purpose != "gethit") co_return;
    co_await game::CharacterGetHit(this, &isActive, _animator);
}

void HumanAnimController::OnCollisionEnter(const engine::Collision& c) { game::CharacterBallContact(c, &jump, true); }
// Repeats the touch for as long as the contact lasts, not just at its start.
void HumanAnimController::OnCollisionStay(const engine::Collision& c) { game::CharacterBallContact(c, &jump, true); }
void HumanAnimController::OnCollisionExit(const engine::Collision& c) { game::CharacterBallContact(c, &jump, false); }

void HumanAnimController::OnTriggerEnter(engine::Collider* other) { game::CollectCoin(other); }
