/*
 * Finds the LevelsVariables object on demand and caches it for later calls.
 */
#include "game/progress/LevelsVariables.h"

#include "engine/core/World.h"

LevelsVariables* LevelsVariables::_instance() {
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<LevelsVariables>();
    return _mainInstance.get();
}
