#include "game/behaviours/effects/Spin.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

void Spin::Start() {
    baseY_ = transform()->localPosition().y;
    // Neighbours start out of step, so a row of coins ripples instead of bobbing as one.
    const engine::Vec3 p = transform()->position();
    phase_ = p.x * 0.7f + p.z * 0.45f;
}

void Spin::Update() {
    transform()->Rotate(axis, degreesPerSecond * engine::Time::deltaTime(), engine::Space::World);
    if (bobHeight > 0.0f) {
        engine::Vec3 p = transform()->localPosition();
        p.y = baseY_ + std::sin(float(engine::Time::time()) * bobSpeed + phase_) * bobHeight;
        transform()->SetLocalPosition(p);
    }
}
