/*
 * Finds the scene's cameras and converts points between world, viewport and pixel space. World
 * points pass through the view and projection matrices to a 0..1 viewport position that keeps the
 * view depth in z. The way back skips the matrices and scales a view ray by that depth. Screen
 * variants only multiply or divide by the pixel size, and rays are built from two such points.
 */
#include "engine/core/Camera.h"

#include "engine/core/Screen.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

Camera* Camera::main() {
    for (GameObject* go : World::Current().objects()) {
        if (go->isDestroyPending() || !go->activeInHierarchy() || go->tag != "MainCamera") continue;
        for (Camera* c : go->GetComponents<Camera>()) {
            if (c->enabled()) return c;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : World::Current().FindObjectsOfType<Camera>()) {
        if (c->enabled()) out.push_back(c);
    }
    // Stable, so cameras of equal depth keep the order in which the world returned them.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

float Camera::pixelWidth() const { return float(Screen::width()); }
float Camera::pixelHeight() const { return float(Screen::height()); }

Mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Mat4 Camera::worldToCameraMatrix() const {
    // The camera's frame without its scale.
    Mat4 m = glm::translate(Mat4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    return glm::inverse(m);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
    Vec4 clip = projectionMatrix() * view;
    float w = clip.w;
    // w equals the view depth here, so a point level with the camera would otherwise divide by
    // zero.
    if (std::fabs(w) < 1e-8f) w = 1e-8f;
    Vec3 ndc = Vec3(clip) / w;
    // z is the distance along the forward axis, not the projected depth, which is what
    // ViewportToWorldPoint needs to undo this.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    // Point on the view ray at distance vp.z along the camera's forward axis.
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float x = (vp.x * 2.0f - 1.0f) * tanHalf * aspect() * vp.z;
    // At 60 degrees tanHalf is about 0.577, so vp.y = 1 at depth 10 lies about 5.77 above the
    // axis.
    float y = (vp.y * 2.0f - 1.0f) * tanHalf * vp.z;
    Vec3 local(x, y, vp.z);
    return transform()->position() + transform()->rotation() * local;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const { return {s.x / pixelWidth(), s.y / pixelHeight(), s.z}; }
Vec3 Camera::ViewportToScreenPoint(Vec3 v) const { return {v.x * pixelWidth(), v.y * pixelHeight(), v.z}; }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vec3 vp) const {
    Vec3 origin = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    // One unit deeper on the same view line. Off centre the two points are more than one unit
    // apart, hence the normalize.
    Vec3 far = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane + 1.0f});
    return {origin, glm::normalize(far - origin)};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace engine
