/*
 * Homes a coin in on an end point that is looked up afresh each frame, so it follows if that point
 * moves. Awake starts both the pause and the countdown to removal, and Update moves the coin once
 * canStartFly is set.
 */
#include "game/progress/CoinMoveToDestination.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/gameplay/GameplayManager.h"

#include <algorithm>

void CoinMoveToDestination::Awake() {
    StartCoroutine(DelayFunc("coinStartFly"));
    engine::Destroy(gameObject(), destroyDelay);
}

void CoinMoveToDestination::Update() {
    if (GameplayManager* gm = GameplayManager::_instance()) {
        const GameplayManager::ObjRef& end = _3d ? gm->coinCollectEndPosRef3d : gm->coinCollectEndPosRef2d;
        if (end) destination = end->transform()->position();
    }
    if (!canStartFly) return;
    const engine::Vec3 p = transform()->position();
    // Covers a share of the remaining gap: 10% at 0.02 s, and all of it from 0.2 s up.
    const float t = std::min(1.0f, std::max(0.0f, engine::Time::deltaTime() * 5.0f));
    transform()->SetPosition(p + (destination - p) * t);
}

engine::Coroutine CoinMoveToDestination::DelayFunc(std::string purpose) {
    if (purpose == "coinStartFly") {
        canStartFly = false;
        co_await engine::WaitForSeconds(0.2f);
        canStartFly = true;
    } else {
        co_await engine::NextFrame();
    }
}
