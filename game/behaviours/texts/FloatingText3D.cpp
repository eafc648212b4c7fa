/*
 * Starts the jump and the removal together. The default destroyDelay equals the 1 s tween, so a
 * shorter one cuts the jump off.
 */
#include "game/behaviours/texts/FloatingText3D.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

void FloatingText3D::Start() {
    const float drift = Random::Range(-0.3f, 0.3f);
    Tween::MoveBy(gameObject(), {.amount = Vec3(drift, 11.0f, 3.0f), .time = 1.0f, .ease = Ease::OutBack});
    engine::Destroy(gameObject(), destroyDelay);
}
