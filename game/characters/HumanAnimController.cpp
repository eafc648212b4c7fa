#include "game/characters/HumanAnimController.h"

#include "engine/core/World.h"

HumanAnimController* HumanAnimController::_instance() {
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<HumanAnimController>();
    return _mainInstance.get();
}
