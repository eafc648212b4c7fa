/*
 * Computes the rotation from absolute time instead of adding a step per frame, so frame rate
 * causes no drift.
 */
#include "game/camera/CameraMove.h"

#include "engine/core/Time.h"

#include <cmath>

void CameraMove::Update() {
    const float t = engine::Time::time();
    const engine::Quat yaw = engine::AngleAxis(t * 30.0f, engine::Vectors::up);
    const engine::Quat nod = engine::AngleAxis(std::sin(t * 0.37f) * 80.0f, engine::Vectors::right);
    transform()->SetLocalRotation(yaw * nod);
}
