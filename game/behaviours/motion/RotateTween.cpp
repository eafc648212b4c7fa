/*
 * Asks StartSpin for 360 turns in 500 seconds, in the same direction every time.
 */
#include "game/behaviours/motion/RotateTween.h"

#include "engine/core/Random.h"
#include "game/behaviours/motion/SpinAxis.h"

void RotateTween::Start() {
    delay_ = engine::Random::Range(0, 3);
    game::motion::StartSpin(gameObject(), "z", 360.0f, 500.0f);
}
