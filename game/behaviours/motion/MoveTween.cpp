#include "game/behaviours/motion/MoveTween.h"

#include "engine/tween/Tween.h"

using namespace engine;

void MoveTween::Start() {
    directionString.assign(1, x ? 'x' : 'y');  // (assign: GCC 12 misreads the literal form)
    // Each axis heads for the destination's value on that same axis (the y case once took the
    // destination's x, sending the object to a height that has nothing to do with the marker).
    const float target = !destination ? 0.0f : x ? destination->transform()->position().x : destination->transform()->position().y;
    Tween::MoveTo(gameObject(), {.axis = x ? Tween::Axis::X : Tween::Axis::Y,
                                 .value = target,
                                 .time = 0.8f,
                                 .delay = 0.3f,
                                 .ease = Ease::OutExpo,
                                 .loop = Loop::PingPong});
}
