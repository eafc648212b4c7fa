/*
 * Start hands delay, _time and xPos to one looping tween, so later changes to the fields do not
 * alter a swing already running. Linear easing keeps the speed even.
 */
#include "game/behaviours/motion/MoveTweenForFlowerGears.h"

#include "engine/tween/Tween.h"

using namespace engine;

void MoveTweenForFlowerGears::Start() {
    Tween::MoveTo(gameObject(), {.axis = Tween::Axis::X,
                                 .value = xPos,
                                 .time = _time,
                                 .delay = delay,
                                 .ease = Ease::Linear,
                                 .loop = Loop::PingPong});
}
