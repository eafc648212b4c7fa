/*
 * Runs two looping tweens side by side, one for height and one for turn. The lift is drawn once
 * per object, so neighbouring power-ups bob to different heights.
 */
#include "game/behaviours/motion/PowerupHover.h"

#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

using namespace engine;

void PowerupHover::Start() {
    const float lift = Random::Range(0.3f, 0.6f);
    Tween::PunchPosition(gameObject(), {.amount = Vec3(0, lift, 0), .time = 1.0f, .ease = Ease::OutBack, .loop = Loop::PingPong});
    Tween::RotateBy(gameObject(), {.amount = Vec3(0, 0.9f, 0), .time = 1.0f, .ease = Ease::InOutBack, .loop = Loop::PingPong});
}
