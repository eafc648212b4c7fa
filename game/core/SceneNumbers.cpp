/*
 * Reloads the gameplay scene as a coroutine polled once a frame, and answers connectivity from the
 * probe's last known state.
 */
#include "game/core/SceneNumbers.h"

#include "engine/core/World.h"
#include "engine/platform/InternetProbe.h"
#include "game/core/PlayEvents.h"

namespace game {

engine::Coroutine ReloadGameplayScene() {
    auto op = engine::World::Current().LoadSceneAsync(kGameplayScene);
    while (!op->isDone) co_await engine::NextFrame();
}

bool HasInternetConnection() {
    // Read before the new request, so the caller never waits; any state but Online counts as
    // offline.
    const bool online = engine::InternetProbe::State() == engine::Connectivity::Online;
    engine::InternetProbe::Request();
    if (!online) {
        if (PlayEvents* play = PlayEvents::Current()) play->Message("noInternet");
    }
    return online;
}

}  // namespace game
