/*
 * Reads the marker's x once at start, so a marker that moves later is not followed. With no marker
 * the target is the hand's own x, which keeps it in place.
 */
#include "game/behaviours/motion/tutorial_hand.h"

#include "engine/tween/Tween.h"

using namespace engine;

void tutorial_hand::Start() {
    const float target = destination ? destination->transform()->position().x : transform()->position().x;
    Tween::MoveTo(gameObject(), {.axis = Tween::Axis::X,
                                 .value = target,
                                 .time = 0.6f,
                                 .delay = 0.3f,
                                 .ease = Ease::OutExpo,
                                 .loop = Loop::PingPong});
}
