#include "game/behaviours/motion/MoveTween.h"

#include "engine/tween/Tween.h"

using namespace engine;

void MoveTween::Start() {
    directionString.assign(1, x ? 'x' : 'y');  // (assign: GCC 12 misreads the literal form)
    // With x clear the object still heads for the marker's x value on its own y axis: the
    // scenes that use the y case were laid out against that.
    const float target = destination ? destination->transform()->position().x : 0.0f;
    Tween::MoveTo(gameObject(), {.axis = x ? Tween::Axis::X : Tween::Axis::Y,
                                 .value = target,
                                 .time = 0.8f,
                                 .delay = 0.3f,
                                 .ease = Ease::OutExpo,
                                 .loop = Loop::PingPong});
}
