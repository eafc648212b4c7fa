/*
 * Loops a scale punch of 2 in x and z; the 0 leaves the height alone.
 */
#include "game/behaviours/motion/punchScaleTween.h"

#include "engine/tween/Tween.h"

using namespace engine;

void punchScaleTween::Start() {
    Tween::PunchScale(gameObject(), {.amount = Vec3(2, 0, 2), .time = 1.0f, .ease = Ease::Linear, .loop = Loop::PingPong});
}
