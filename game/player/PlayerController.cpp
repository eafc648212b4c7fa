#include "game/player/PlayerController.h"

#include "engine/core/World.h"
#include "game/core/StaticChecks.h"

PlayerController* PlayerController::_instance() {
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<PlayerController>();
    return _mainInstance.get();
}

void PlayerController::GameOverAtPlayerSideFunc() { StaticChecks::canManualControl = false; }

engine::Coroutine PlayerController::DelayFunc(std::string purpose) {
    (void)purpose;
    co_await engine::NextFrame();
}
