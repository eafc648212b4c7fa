/*
 * Rotation, colour and gradient helpers on top of glm, with angles in degrees at the interface.
 * FromEuler and ToEuler share one rotation order and must change together. Degenerate input, such
 * as a zero axis or direction, yields the identity rather than NaN.
 */
#include "engine/core/Math.h"

namespace engine {

Quat AngleAxis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    if (len < 1e-8f) return QuatIdentity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, axis / len);
}

Quat FromEuler(Vec3 d) {
    // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
    return AngleAxis(d.y, Vectors::up) * AngleAxis(d.x, Vectors::right) * AngleAxis(d.z, Vectors::forward);
}

static float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // Adding 360 to a tiny negative angle can round to 360 itself; this keeps the result below a
    // full turn. For example, -90 becomes 270 and -0.00001 becomes 0.
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}

Vec3 ToEuler(Quat q) {
    Mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; for R = Ry * Rx * Rz the entries below isolate each angle.
    float sx = Mathf::Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // The limit is reached about a quarter of a degree short of straight up or down.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(x * Mathf::Rad2Deg), WrapDegrees(y * Mathf::Rad2Deg), WrapDegrees(z * Mathf::Rad2Deg)};
}

Quat LookRotation(Vec3 direction, Vec3 up) {
    float len = glm::length(direction);
    if (len < 1e-8f) return QuatIdentity();
    Vec3 f = direction / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight up or down: pick any stable right axis.
        r = glm::cross(Vectors::forward, f);
        // Reached when direction and up both lie along the forward axis, so neither cross product
        // gives a usable axis.
        if (glm::length(r) < 1e-6f) r = Vectors::right;
    }
    r = glm::normalize(r);
    // Already unit length, as f and r are perpendicular unit vectors.
    Vec3 u = glm::cross(f, r);
    Mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

float Angle(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped to get the shorter
    // angle.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

Color Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Gradient::Gradient(std::vector<Color> colors) {
    const size_t n = colors.size();
    for (size_t i = 0; i < n; ++i) {
        // Spreads the colours evenly: three get times 0, 0.5 and 1. A single colour gets 0, which
        // avoids dividing by zero.
        colorKeys.push_back({colors[i], n > 1 ? float(i) / float(n - 1) : 0.0f});
    }
}

Color Gradient::Evaluate(float time) const {
    if (colorKeys.empty()) return Color::White();
    if (time <= colorKeys.front().time) return colorKeys.front().color;
    for (size_t i = 1; i < colorKeys.size(); ++i) {
        if (time <= colorKeys[i].time) {
            const auto& a = colorKeys[i - 1];
            const auto& b = colorKeys[i];
            float span = b.time - a.time;
            return Lerp(a.color, b.color, span > 0 ? (time - a.time) / span : 1.0f);
        }
    }
    return colorKeys.back().color;
}

}  // namespace engine
