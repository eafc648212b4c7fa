#include "game/behaviours/hazards/SweepMotion.h"

#include "engine/core/Time.h"

#include <cmath>

namespace game::enemies {

void SweepMotion::Start() { origin_ = transform()->localPosition(); }

// Moved in the fixed steps: the wall's kinematic body then sweeps smoothly through what it meets.
void SweepMotion::FixedUpdate() {
    if (period <= 0.0f) return;
    elapsed_ += engine::Time::fixedDeltaTime();
    const float phase = std::sin(elapsed_ / period * 2.0f * engine::Mathf::PI);
    const float len = glm::length(axis);
    const engine::Vec3 dir = len > 0.0f ? axis / len : engine::Vec3(0.0f);
    transform()->SetLocalPosition(origin_ + dir * (phase * distance * 0.5f));
}

}  // namespace game::enemies
