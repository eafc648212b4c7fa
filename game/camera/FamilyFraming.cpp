/*
 * Fits a camera to a set of points: the aim is their mid-height on the pivot's vertical, the view
 * axes come from the horizontal direction and the pitch, and the distance grows until the most
 * demanding point fits.
 */
#include "game/camera/FamilyFraming.h"

#include <algorithm>
#include <cmath>

namespace game::camera {

using engine::Vec3;

FramingShot FrameFamily(const std::vector<Vec3>& points, Vec3 pivot, Vec3 horizontalFrom, const FramingLens& lens) {
    float low = pivot.y, high = pivot.y;
    for (const Vec3& p : points) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    const Vec3 centre(pivot.x, (low + high) * 0.5f, pivot.z);

    Vec3 flat(horizontalFrom.x, 0.0f, horizontalFrom.z);
    // Normalising a zero vector would give NaNs, so a camera straight above the pivot gets a fixed
    // direction.
    if (glm::length(flat) < 1e-4f) flat = Vec3(0.0f, 0.0f, -1.0f);
    flat = glm::normalize(flat);
    const float pitch = lens.pitchDegrees * engine::Mathf::Deg2Rad;
    const Vec3 back = flat * std::cos(pitch) + Vec3(0.0f, std::sin(pitch), 0.0f);  // centre to camera
    const Vec3 forward = -back;
    const Vec3 right = glm::normalize(glm::cross(forward, Vec3(0.0f, 1.0f, 0.0f)));
    const Vec3 up = glm::cross(right, forward);

    const float tanV = std::tan(lens.verticalFovDegrees * 0.5f * engine::Mathf::Deg2Rad);
    const float halfH = tanV * lens.bandHeight;
    const float halfW = tanV * lens.aspect * lens.bandWidth;
    float distance = lens.minDistance;
    for (const Vec3& p : points) {
        const Vec3 q = p - centre;
        // A point nearer the camera (q along `back`) needs less distance, one beyond it more.
        const float depth = glm::dot(q, back);
        // At distance d the band's half-height is halfH * (d - depth), solved here for d. With the
        // default lens halfH is about 0.24, so 2 m off centre at depth 0 needs about 8.4 m.
        distance = std::max(distance, depth + std::fabs(glm::dot(q, up)) / halfH);
        distance = std::max(distance, depth + std::fabs(glm::dot(q, right)) / halfW);
    }
    return {centre + back * distance, centre};
}

}  // namespace game::camera
