/*
 * Keeps an orbiting view as a target point, a distance and two angles in degrees, and works out
 * the camera's position from them on demand. Orbit, Pan and Zoom change that state and clear
 * followFrame, FollowView sets it all from the follow camera's constants, and Apply writes the
 * result to an engine camera.
 */
#include "editor/FreeCamera.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "game/content/scene/FollowCameraPlacement.h"

#include <algorithm>
#include <cmath>

namespace editor {

namespace {
constexpr float kDegrees = 3.14159265f / 180.0f;
}  // namespace

engine::Vec3 FreeCamera::position() const {
    const float yaw = yawDegrees * kDegrees, pitch = pitchDegrees * kDegrees;
    // Behind the target (against the view direction) and above it.
    const engine::Vec3 back(-std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
    // With yaw 0, pitch 0 and distance 10 the camera sits at target + (0, 0, -10), looking along
    // +z.
    return target + back * distance;
}

void FreeCamera::Orbit(float dYaw, float dPitch) {
    followFrame = false;
    yawDegrees = std::fmod(yawDegrees + dYaw, 360.0f);
    // Stopping at 89 keeps the camera from standing straight above the target, where yaw would no
    // longer show in its position.
    pitchDegrees = std::clamp(pitchDegrees + dPitch, -5.0f, 89.0f);
}

void FreeCamera::Pan(float dx, float dy) {
    followFrame = false;
    const float yaw = yawDegrees * kDegrees;
    const engine::Vec3 right(std::cos(yaw), 0.0f, -std::sin(yaw));
    const engine::Vec3 ahead(std::sin(yaw), 0.0f, std::cos(yaw));
    // A drag across the whole view moves the ground about as far as the view is wide there.
    const float scale = distance * 2.0f * std::tan(fieldOfView * 0.5f * kDegrees);
    // The target moves against the drag, so the ground follows the pointer; its height never
    // changes. At distance 10 and a 60 degree field of view, scale is about 11.5.
    target += right * (-dx * scale) + ahead * (-dy * scale);
}

void FreeCamera::Zoom(float steps) {
    followFrame = false;
    // Steps multiply, so each feels alike at any distance: from 100, one step gives 88 and minus
    // one about 113.6.
    distance = std::clamp(distance * std::pow(0.88f, steps), 2.0f, 600.0f);
}

void FreeCamera::FollowView() {
    const engine::Vec3 d = game::content::kFollowCameraLookAt - game::content::kFollowCameraOffset;
    target = game::content::kFollowCameraLookAt;
    distance = glm::length(d);
    yawDegrees = std::atan2(d.x, d.z) / kDegrees;
    // Inverts position(): d = (0, -3, 4) gives distance 5, yaw 0 and pitch about 36.9, which puts
    // the camera back at target - d.
    pitchDegrees = std::asin(-d.y / distance) / kDegrees;
    fieldOfView = game::content::kFollowCameraFov;
    followFrame = true;
}

void FreeCamera::Apply(engine::Camera& camera) const {
    engine::Transform* t = camera.gameObject()->transform();
    t->SetPosition(position());
    t->LookAt(target);
    // The far plane lies beyond the largest zoom distance, 600, leaving room behind the target.
    camera.fieldOfView = fieldOfView;
    camera.farClipPlane = 1000.0f;
}

}  // namespace editor
