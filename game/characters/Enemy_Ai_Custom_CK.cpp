#include "game/characters/Enemy_Ai_Custom_CK.h"

#include "engine/core/World.h"
#include "game/core/StaticChecks.h"
#include "game/core/Father.h"

void Enemy_Ai_Custom_CK::Start() { StartCoroutine(AiShotBullets()); }

void Enemy_Ai_Custom_CK::Update() {
    if (game::Father* player = game::Father::Current()) transform()->LookAt(player->FatherTransform());
}

engine::Coroutine Enemy_Ai_Custom_CK::AiShotBullets() {
    co_await engine::WaitForSeconds(1.0f);
    while (canShot) {
        if (isActive && StaticChecks::canManualControl) {
            if (enemyBulletPrefab && bulletStartPosRef) {
                const engine::Transform* muzzle = bulletStartPosRef->transform();
                engine::Instantiate(enemyBulletPrefab, muzzle->position(), muzzle->rotation(), nullptr);
            }
            co_await engine::WaitForSeconds(kShotInterval);
        }
        co_await engine::NextFrame();
    }
}
