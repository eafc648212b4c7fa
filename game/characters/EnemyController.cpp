#include "game/characters/EnemyController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Collision.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/core/StaticChecks.h"
#include "game/core/PlayEvents.h"
#include "game/core/Father.h"

namespace {
constexpr float kDyingSeconds = 3.0f;
constexpr float kAttackSeconds = 2.2f;
}  // namespace

void EnemyController::SetFlags(bool walk, bool gethit, bool die, bool attack) {
    if (!_animator) return;
    _animator->SetBool("walk", walk);
    _animator->SetBool("gethit", gethit);
    _animator->SetBool("die", die);
    _animator->SetBool("attack", attack);
}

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
    if (other && other->gameObject()->CompareTag("Player")) StartCoroutine(DelayFunc("attack"));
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
        isActive = false;
        reacting_ = true;
        SetFlags(false, false, false, true);
        co_await engine::WaitForSeconds(kAttackSeconds);
        // Reached only while this enemy still exists: its sequences die with it.
        if (game::PlayEvents* gm = game::PlayEvents::Current()) gm->GameOver();
    }
}
