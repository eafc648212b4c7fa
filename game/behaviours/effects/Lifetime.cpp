/*
 * Reads `seconds` once, in Start, so set it before the object starts.
 */
#include "game/behaviours/effects/Lifetime.h"

#include "engine/core/World.h"

void Lifetime::Start() { engine::Destroy(gameObject(), seconds); }
