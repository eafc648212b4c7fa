#include "game/characters/EnemyController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Collision.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/core/StaticChecks.h"
#include "game/core/FatherLife.h"
#include "game/core/PlayEvents.h"
#include "game/core/Father.h"

namespace {
constexpr float kDyingSeconds = 3.0f;
constexpr float kAttackSeconds = 2.2f;
// The blow lands only on a father still this near (flat metres, centre to centre) when it
// lands: one who walked on is out of reach.
constexpr float kBlowReach = 1.8f;

bool FatherWithin(const engine::Transform* t, float reach) {
    game::Father* father = game::Father::Current();
    engine::Transform* at = father ? father->FatherTransform() : nullptr;
    if (!at) return false;
    engine::Vec3 d = at->position() - t->position();
    d.y = 0.0f;
    return glm::length(d) <= reach;
}
}  // namespace

void EnemyController::SetFlags(bool walk, bool gethit, bool die, bool attack) {
    if (!_animator) return;
    _animator->SetBool("walk", walk);
    _animator->SetBool("gethit", gethit);
    _animator->SetBool("die", die);
    _animator->SetBool("attack", attack);
}

bool EnemyController::GetBool(const char* name) const { return _animator && _animator->GetBool(name); }

void EnemyController::Start() {
    _animator = GetComponent<engine::Animator>();
    if (!_animator) _animator = GetComponentInChildren<engine::Animator>(true);
    SetFlags(true, false, false, false);
}

void EnemyController::Update() {
    const bool walking = StaticChecks::canManualControl && isActive;
    if (walking) {
        transform()->Translate(transform()->forward() * (moveSpeed * engine::Time::deltaTime()), engine::Space::World);
    }
    // One that does not advance stands and waits (its walk on the spot read as coming at the
    // father); the walk plays only while it really walks.
    if (_animator && !reacting_) _animator->SetBool("walk", walking);
    if (game::Father* player = game::Father::Current()) {
        // About the vertical only, so that its walk stays on the ground when the father stands
        // high on his stack.
        engine::Vec3 at = player->FatherTransform()->position();
        at.y = transform()->position().y;
        transform()->LookAt(at);
    }
}

void EnemyController::OnCollisionEnter(const engine::Collision& c) {
    if (c.gameObject && c.gameObject->CompareTag("axe")) StartCoroutine(DelayFunc("gethit"));
}

void EnemyController::OnTriggerEnter(engine::Collider* other) {
    if (other && other->gameObject()->CompareTag("Player") && !attacking_) StartCoroutine(DelayFunc("attack"));
}

engine::Coroutine EnemyController::DelayFunc(std::string purpose) {
    if (purpose == "gethit") {
        isActive = false;
        reacting_ = true;
        if (playerSkinObj) {
            for (engine::MeshRenderer* r : playerSkinObj->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                const engine::MaterialRef m = r->material();
                m->SetColor("_EmissionColor", engine::Color::Yellow());
                m->SetColor("_Color", engine::Color::Yellow());
            }
        }
        const engine::Vec3 at = transform()->position();
        if (game::PlayEvents* gm = game::PlayEvents::Current()) {
            gm->Effect(at, "plus_50_flytext");
            gm->Effect(at, "enemyPop");
        }
        SoundsAndSfxHandler::JabaihitSFXPlay();
        SetFlags(false, true, true, false);
        co_await engine::WaitForSeconds(kDyingSeconds);
        if (game::PlayEvents* gm = game::PlayEvents::Current()) gm->Effect(transform()->position(), "enemyPop");
        engine::Destroy(gameObject());
    } else if (purpose == "attack") {
        const bool wasActive = isActive;
        const bool wasReacting = reacting_;
        isActive = false;
        reacting_ = true;
        attacking_ = true;
        SetFlags(false, false, false, true);
        co_await engine::WaitForSeconds(kAttackSeconds);
        // Reached only while this enemy still exists: its sequences die with it.
        attacking_ = false;
        if (FatherWithin(transform(), kBlowReach)) {
            game::life::NoteDeath("melee");
            if (game::PlayEvents* gm = game::PlayEvents::Current()) gm->GameOver();
        } else {
            // A miss: he takes up where he was, and a father who comes back is struck at again.
            // (One struck by an axe meanwhile goes on dying.)
            if (!wasReacting && !GetBool("gethit")) {
                isActive = wasActive;
                reacting_ = false;
                SetFlags(wasActive, false, false, false);
            }
        }
    }
}
