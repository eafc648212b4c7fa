/*
 * Decides every frame whether the kid walks or dances, then passes its flags by pointer to the
 * animation code shared between characters. SetDestination raises walk, and Update lowers it once
 * the kid is within stopping distance; only then can a finished level raise dance. Kicks, hits,
 * ball contacts and coins are forwarded to shared helpers, which get just the flags or components
 * they need.
 */
#include "game/characters/KidAnimController.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/CoinPickup.h"
#include "game/characters/CharacterAnimDriver.h"
#include "game/core/StaticChecks.h"

KidAnimController* KidAnimController::_instance() {
    // The found kid is cached; while nothing has been found, every call searches again.
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<KidAnimController>();
    return _mainInstance.get();
}

void KidAnimController::Start() { InitialisationFunc(); }

void KidAnimController::InitialisationFunc() {
    walk = slide = jump = dance = kick = false;
    // This flag is static, so one kid's initialisation resets it for all kids.
    die = false;
    danceOnlyOnce = true;
    _animator = GetComponent<engine::Animator>();
    agent_ = GetComponent<engine::NavMeshAgent>();
}

namespace {
// The agent comes to rest on its stopping distance itself; rounding must not keep the walk on.
constexpr float kArrivalSlack = 1e-3f;
}  // namespace

// A kid that was never sent anywhere is already where it wants to be.
engine::Vec3 KidAnimController::AgentDestination() const {
    // Its own position makes the distance in Update 0, which clears walk; a kid without an agent
    // gets the same answer.
    if (!destinationGiven_ || !agent_) return transform()->position();
    return agent_->destination();
}

void KidAnimController::Update() {
    const float stopping = agent_ ? agent_->stoppingDistance : 0.0f;
    // With a stopping distance of 0.5, walk ends at 0.501 or nearer.
    if (engine::Distance(transform()->position(), AgentDestination()) <= stopping + kArrivalSlack) walk = false;
    // Tested after walk is settled, so a kid that arrives on a finished level starts to dance in
    // the same frame.
    if (StaticChecks::isLevelFinish && !walk) dance = true;
    RefreshAnimsFunc();
}

void KidAnimController::RefreshAnimsFunc() {
    game::CharacterAnimFlags flags{&walk, &slide, &jump, &dance, &kick, &die, &danceOnlyOnce};
    StartCoroutine(game::RefreshCharacterAnims(flags, _animator, GetComponent<engine::BoxCollider>()));
}

void KidAnimController::KickOnFunc() { game::KickOn(_animator.get()); }
void KidAnimController::KickOffFunc() { game::KickOff(_animator.get()); }

void KidAnimController::SetDestination(engine::Vec3 target) {
    walk = true;
    // Start may not have run yet when a destination comes in, so the agent is fetched here if
    // needed. Without one, destinationGiven_ keeps its value.
    if (!agent_) agent_ = GetComponent<engine::NavMeshAgent>();
    if (!agent_) return;
    destinationGiven_ = true;
    agent_->SetDestination(target);
}

void KidAnimController::DieFunc() {
    game::FreeCharacterBody(GetComponent<engine::Rigidbody>(), GetComponent<engine::BoxCollider>());
}

engine::Coroutine KidAnimController::DelayFunc(std::string purpose) {
    if (purpose != "gethit") co_return;
    co_await game::CharacterGetHit(this, &isActive, _animator);
}

void KidAnimController::OnCollisionEnter(const engine::Collision& c) { game::CharacterBallContact(c, &jump, true); }
void KidAnimController::OnCollisionStay(const engine::Collision& c) { game::CharacterBallContact(c, &jump, true); }
void KidAnimController::OnCollisionExit(const engine::Collision& c) { game::CharacterBallContact(c, &jump, false); }

void KidAnimController::OnTriggerEnter(engine::Collider* other) { game::CollectCoin(other); }
