/*
 * The clock starts in OnEnable, so time spent inactive beforehand does not count.
 */
#include "game/behaviours/texts/FloatingText2D.h"

#include "engine/core/World.h"

void FloatingText2D::OnEnable() { engine::Destroy(gameObject(), 2.0f); }
