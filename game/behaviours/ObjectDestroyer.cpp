/*
 * Schedules the removal once, in Start, so changing delayTime afterwards has no effect.
 */
#include "game/behaviours/ObjectDestroyer.h"

#include "engine/core/World.h"

void ObjectDestroyer::Start() { engine::Destroy(gameObject(), delayTime); }
