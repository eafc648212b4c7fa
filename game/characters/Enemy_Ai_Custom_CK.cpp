#include "game/characters/Enemy_Ai_Custom_CK.h"

#include "engine/core/World.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/core/StaticChecks.h"
#include "game/core/Father.h"

void Enemy_Ai_Custom_CK::Start() { StartCoroutine(AiShotBullets()); }

void Enemy_Ai_Custom_CK::Update() {
    if (game::Father* player = game::Father::Current()) transform()->LookAt(player->FatherTransform());
}

bool Enemy_Ai_Custom_CK::FatherHasPassed() const {
    game::Father* father = game::Father::Current();
    engine::Transform* at = father ? father->FatherTransform() : nullptr;
    return at && at->position().z > transform()->position().z + kPassedBy;
}

engine::Coroutine Enemy_Ai_Custom_CK::AiShotBullets() {
    co_await engine::WaitForSeconds(1.0f);
    while (canShot) {
        // A father who has walked past is behind the gunman's back, off the screen: he is
        // never shot at from there.
        if (isActive && StaticChecks::canManualControl && !FatherHasPassed()) {
            if (enemyBulletPrefab && bulletStartPosRef) {
                const engine::Transform* muzzle = bulletStartPosRef->transform();
                engine::Instantiate(enemyBulletPrefab, muzzle->position(), muzzle->rotation(), nullptr);
                // The report of the shot, once for each one fired.
                SoundsAndSfxHandler::BulletFireSFXPlay();
            }
            co_await engine::WaitForSeconds(kShotInterval);
        }
        co_await engine::NextFrame();
    }
}
