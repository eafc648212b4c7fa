#include "game/characters/SmallEnemyRegdoll.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/gameplay/GameplayManager.h"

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

void SmallEnemyRegdoll::Start() {
    _rb = GetComponent<engine::Rigidbody>();
    if (playerSkinObj) {
        // The body is built of parts, each with its own renderer: all of them turn red.
        for (engine::MeshRenderer* r : playerSkinObj->GetComponentsInChildren<engine::MeshRenderer>(true)) PaintRed(r);
    }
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
    const engine::Vec3 at = transform()->position();
    if (GameplayManager* gm = GameplayManager::_instance()) {
        for (int i = 0; i < kBurstCoins; ++i) {
            const engine::Vec3 p(engine::Random::Range(at.x - kBurstSpread, at.x + kBurstSpread),
                                 engine::Random::Range(at.y - kBurstSpread, at.y + kBurstSpread),
                                 engine::Random::Range(at.z - kBurstSpread, at.z + kBurstSpread));
            gm->CreateEfxFunc(p, "coinCollect2d");
        }
    }
    SoundsAndSfxHandler::CoinsBunchCollectSFXPlay();
    if (mainParentObj) engine::Destroy(mainParentObj.get());
}
