/*
 * A timer started on waking opens the flight, while Update tracks the end point and eases the coin
 * toward it.
 */
#include "game/progress/CoinMoveToDestination.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/PlayEvents.h"

#include <algorithm>

void CoinMoveToDestination::Awake() {
    StartCoroutine(DelayFunc("coinStartFly"));
    engine::Destroy(gameObject(), destroyDelay);
}

void CoinMoveToDestination::Update() {
    if (game::PlayEvents* gm = game::PlayEvents::Current()) {
        engine::GameObject* end = gm->CoinCounterAnchor(_3d);
        // Read every frame because the anchor may move; without one the last known point stays.
        if (end) destination = end->transform()->position();
    }
    if (!canStartFly) return;
    const engine::Vec3 p = transform()->position();
    // At 60 frames a second each step covers about 8% of the remaining distance; the clamp stops a
    // frame longer than 0.2 s from overshooting.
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
