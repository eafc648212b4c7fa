/*
 * Sets the whole rotation once at start, replacing whatever the scene gave: a draw of 1 yaws +30
 * degrees, 2 yaws -30.
 */
#include "game/behaviours/motion/Random_Light_Direction.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

using namespace engine;

void Random_Light_Direction::Start() {
    const int side = Random::Range(1, 3);
    transform()->SetRotation(FromEuler(50.0f, side == 1 ? 30.0f : -30.0f, 0.0f));
}
