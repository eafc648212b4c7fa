// The decorations scenario shared by the tween and animation-stage benchmarks.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace bench {

// Must stay even: MakeTweens creates half as many objects and gives each two tweens.
inline constexpr int kTweens = 5000;

// A level's worth of decorations: spinners, bobbers, punchers, two tweens an object.
inline void MakeTweens() {
    // Creates 2500 objects. The four cases take turns, so each kind of decoration gets 625 of
    // them.
    for (int i = 0; i < kTweens / 2; ++i) {
        engine::GameObject* go = engine::GameObject::Create("prop");
        // Lays the objects out 50 to a row, one unit apart: object 127 stands at x 27, z 2. The
        // integer division is what gives the row.
        go->transform()->SetPosition(engine::Vec3(float(i % 50), 0.0f, float(i / 50)));
        // Each case must start exactly two tweens, or the total no longer matches kTweens. The
        // cases mix move, rotate, punch and shake tweens with different easings and loop modes, so
        // a benchmark does not measure just one kind.
        switch (i % 4) {
        case 0:
            engine::Tween::RotateBy(go, {.amount = {0, 0, 360}, .time = 500, .loop = engine::Loop::Loop});
            engine::Tween::MoveTo(go, {.axis = engine::Tween::Axis::Y, .value = 1, .time = 0.8f, .ease = engine::Ease::OutExpo, .loop = engine::Loop::PingPong});
            break;
        case 1:
            engine::Tween::PunchPosition(go, {.amount = {0, 0.4f, 0}, .time = 1, .ease = engine::Ease::OutBack, .loop = engine::Loop::PingPong});
            engine::Tween::RotateBy(go, {.amount = {0, 0.9f, 0}, .time = 1, .ease = engine::Ease::InOutBack, .loop = engine::Loop::PingPong});
            break;
        case 2:
            engine::Tween::PunchScale(go, {.amount = {2, 0, 2}, .time = 1, .loop = engine::Loop::PingPong});
            engine::Tween::RotateBy(go, {.amount = {1, 0, 0}, .time = 5, .ease = engine::Ease::InOutBack, .loop = engine::Loop::PingPong});
            break;
        default:
            engine::Tween::MoveTo(go, {.axis = engine::Tween::Axis::X, .value = 0.6f, .time = 2, .loop = engine::Loop::PingPong});
            engine::Tween::ShakePosition(go, {.amount = {0.1f, 0.1f, 0}, .time = 3, .loop = engine::Loop::Loop});
            break;
        }
    }
}

}  // namespace bench
