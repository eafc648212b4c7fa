#include "game/characters/Boss.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/SoundsAndSfxHandler.h"
#include "game/core/StaticChecks.h"
#include "game/core/PlayEvents.h"

#include <algorithm>
#include <string>

void Boss::Start() {
    bossHealth = kFullHealth;
    fightOn = false;
    len = int(myAngles.size());
    if (len < 2) {
        engine::Debug::Log("Boss '" + gameObject()->name + "' has " + std::to_string(len) +
                           " poses in myAngles: give it two (Euler degrees) for it to swing");
    }
    StartCoroutine(AiShotBullets());
}

void Boss::Update() {
    RotateLerpFunc();
    if (isActive) fightOn = true;
}

void Boss::RotateLerpFunc() {
    if (myAngles.size() < 2) return;
    // The clamp keeps a long frame from carrying the rotation past the target pose.
    const float k = std::clamp(lerpTime * engine::Time::deltaTime(), 0.0f, 1.0f);
    const engine::Quat target = engine::FromEuler(myAngles[size_t(angleIndex)]);
    transform()->SetRotation(engine::Slerp(transform()->rotation(), target, k));
    // The pose flips on this progress alone, whether or not the rotation has got there.
    t += (1.0f - t) * k;
    if (t > 0.9f) {
        t = 0.0f;
        // Swaps 0 and 1, so poses after the second in myAngles are not visited.
        angleIndex = 1 - angleIndex;
    }
}

engine::Color Boss::FatherBarColor() { return engine::Color::Hex(0xFF4B4B); }
engine::Color Boss::BossBarColor() { return engine::Color::Hex(0x9B5CFF); }

// The boss has a bar of his own (BossHealthBar, over his head while he is awake, read from
// bossHealth every frame): the father's heart bar shows only the father's life.
void Boss::EnableBossLifeBarFunc() { BossLifeBarRefreshFunc(); }

void Boss::BossLifeBarRefreshFunc() {}

void Boss::DisablePathBlockerWallFunc() {
    if (pathBlockerWall) pathBlockerWall->SetActive(false);
    fightOn = false;
    if (game::PlayEvents* gm = game::PlayEvents::Current()) gm->ShowFatherLifeBar();
}

engine::Coroutine Boss::AiShotBullets() {
    co_await engine::WaitForSeconds(1.0f);
    while (canShot) {
        if (isActive && StaticChecks::canManualControl) {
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
