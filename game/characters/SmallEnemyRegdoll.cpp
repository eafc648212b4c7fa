/*
 * Decides when the rag-doll may go off, then runs its flight and coin burst. Start() and
 * OnEnable() both ask GuardKicked(): a rag-doll first switched on by the kick launches from
 * Start(), while one that was on from the outset is switched off there and launches from
 * OnEnable() when the kick switches it on again. started_ holds OnEnable() back until Start() has
 * fetched the body, and launched_ stops a later enabling from launching twice.
 */
#include "game/characters/SmallEnemyRegdoll.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/SmallEnemyController.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/core/PlayEvents.h"

namespace {
constexpr int kBurstCoins = 50;
constexpr float kBurstSpread = 5.0f;
constexpr float kSecondsBeforeBurst = 2.0f;

void PaintRed(engine::MeshRenderer* r) {
    const engine::MaterialRef m = r->material();
    m->SetColor("_EmissionColor", engine::Color::Red());
    m->SetColor("_Color", engine::Color::Red());
}
}  // namespace

bool SmallEnemyRegdoll::GuardKicked() const {
    const engine::GameObject* root = mainParentObj.get();
    if (!root) return false;
    // Switched-off children are searched too, since the live guard may already be off when this is
    // asked. One inactive guard is enough for a yes.
    for (const SmallEnemyController* guard : root->GetComponentsInChildren<SmallEnemyController>(true)) {
        if (!guard->isActive) return true;
    }
    return false;
}

void SmallEnemyRegdoll::OnEnable() {
    // Switched on again by the kick after set-up had switched it off.
    if (started_ && !launched_ && GuardKicked()) Launch();
}

void SmallEnemyRegdoll::Start() {
    started_ = true;
    _rb = GetComponent<engine::Rigidbody>();
    if (GuardKicked()) {
        Launch();
        return;
    }
    // On from the level's start, before any kick: its burst would pay 50 coins for nothing.
    // It waits, switched off, for its guard to be kicked.
    bool hasGuard = false;
    if (mainParentObj) hasGuard = !mainParentObj->GetComponentsInChildren<SmallEnemyController>(true).empty();
    if (hasGuard) {
        engine::Debug::Log("SmallEnemyRegdoll '" + gameObject()->name +
                           "' is switched on before its guard is kicked; it is switched off until the kick "
                           "(place the rag-doll switched off, as the guard template does)");
        gameObject()->SetActive(false);
    } else {
        engine::Debug::Log("SmallEnemyRegdoll '" + gameObject()->name +
                           "' has no guard under its mainParentObj; it lies still and pays no coins");
    }
}

void SmallEnemyRegdoll::Launch() {
    launched_ = true;
    if (playerSkinObj) {
        // The body is built of parts, each with its own renderer: all of them turn red.
        for (engine::MeshRenderer* r : playerSkinObj->GetComponentsInChildren<engine::MeshRenderer>(true)) PaintRed(r);
    }
    // The two pushes are drawn separately: with the default forces one kick may give 420 up and
    // 580 forward. Both follow the world's axes, whichever way the body faces.
    const float up = engine::Random::Range(minForce, maxForce);
    const float forward = engine::Random::Range(minForce, maxForce);
    if (_rb) {
        _rb->AddForce(engine::Vectors::up * up, engine::ForceMode::Impulse);
        _rb->AddForce(engine::Vectors::forward * forward, engine::ForceMode::Impulse);
    }
    StartCoroutine(DelayFunc());
}

engine::Coroutine SmallEnemyRegdoll::DelayFunc() {
    co_await engine::WaitForSeconds(kSecondsBeforeBurst);
    // Read after the wait, so the coins appear around the place the body has reached by then. With
    // at.x = 12 they spread from 7 to 17 along x.
    const engine::Vec3 at = transform()->position();
    if (game::PlayEvents* gm = game::PlayEvents::Current()) {
        for (int i = 0; i < kBurstCoins; ++i) {
            const engine::Vec3 p(engine::Random::Range(at.x - kBurstSpread, at.x + kBurstSpread),
                                 engine::Random::Range(at.y - kBurstSpread, at.y + kBurstSpread),
                                 engine::Random::Range(at.z - kBurstSpread, at.z + kBurstSpread));
            gm->Effect(p, "coinCollect2d");
        }
    }
    SoundsAndSfxHandler::CoinsBunchCollectSFXPlay();
    // Comes last because the root's destruction takes this rag-doll along; it happens even when
    // there was no PlayEvents to show the coins.
    if (mainParentObj) engine::Destroy(mainParentObj.get());
}
