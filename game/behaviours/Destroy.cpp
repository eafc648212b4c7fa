/*
 * Schedules the removal once, in Start, so changing destroyTime afterwards has no effect.
 */
#include "game/behaviours/Destroy.h"

#include "engine/core/World.h"

void Destroy::Start() { engine::Destroy(gameObject(), destroyTime); }
