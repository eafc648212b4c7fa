/*
 * Starts a single ping-pong tween about x, eased to overshoot a little at both ends, so no
 * per-frame code is needed.
 */
#include "game/progress/CoinHandler.h"

#include "engine/tween/Tween.h"

void CoinHandler::Start() {
    engine::Tween::RotateBy(gameObject(), {.amount = {1.0f, 0.0f, 0.0f},
                                           .time = 5.0f,
                                           .delay = 0.0f,
                                           .ease = engine::Ease::InOutBack,
                                           .loop = engine::Loop::PingPong});
}
