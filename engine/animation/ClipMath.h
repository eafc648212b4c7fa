// Shorthand for writing procedural clips. Private to engine/animation.
//
// Sign conventions of the humanoid (it faces +Z, left is -X, limbs hang along -Y at rest):
//   pitch (x) < 0 lifts a hanging limb forward; > 0 swings it back. > 0 tips the torso or the
//                 head forward, < 0 leans back. A shin bends back with pitch > 0, a forearm
//                 folds forward with pitch < 0.
//   roll  (z) > 0 swings a hanging limb toward +X (the figure's right); so the left arm rises
//                 sideways with roll < 0 and the right arm with roll > 0. The torso or root
//                 tips to its left with roll > 0.
//   yaw   (y) > 0 turns toward +X (right).
#pragma once

#include "engine/animation/Pose.h"
#include "engine/core/Math.h"

#include <cmath>

namespace engine::clipmath {

inline constexpr float kTau = 6.28318530718f;
inline constexpr float kPi = 3.14159265359f;

// FromEuler (Z, then X, then Y), without its general-axis normalising: clips call it for every
// bone of every figure each frame.
inline Quat E(float x, float y, float z) {
    constexpr float k = 0.00872664626f;  // degrees to half-angle radians
    const float sx = std::sin(x * k), cx = std::cos(x * k);
    const float sy = std::sin(y * k), cy = std::cos(y * k);
    const float sz = std::sin(z * k), cz = std::cos(z * k);
    const Quat qy(cy, 0.0f, sy, 0.0f), qx(cx, sx, 0.0f, 0.0f), qz(cz, 0.0f, 0.0f, sz);
    return qy * qx * qz;
}
inline float Sin01(float cycles) { return std::sin(cycles * kTau); }
inline float Cos01(float cycles) { return std::cos(cycles * kTau); }
inline float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
inline float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}
// Progress through [a, b] of a clip's time, smoothed.
inline float Span(float t, float a, float b) { return Smooth((t - a) / (b - a)); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float OutBack(float t) {
    t = Clamp01(t) - 1.0f;
    return 1.0f + 2.70158f * t * t * t + 1.70158f * t * t;
}
inline float InQuad(float t) {
    t = Clamp01(t);
    return t * t;
}
inline float OutBounce(float t) {
    t = Clamp01(t);
    const float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
// A bounce that is 1 on the beat and 0 half-way between beats (a dancer's knees).
inline float Beat(float cycles) { return 0.5f + 0.5f * std::cos(cycles * kTau); }

inline void Turn(Pose& p, Bone b, float x, float y, float z) { p[b].rotation = E(x, y, z); }
inline void Move(Pose& p, Bone b, float x, float y, float z) { p[b].offset = Vec3(x, y, z); }

// Shared building blocks.
// Breathing: a gentle rise of the chest.
inline void Breathe(Pose& p, float t, float period = 2.6f, float amount = 0.015f) {
    p[Bone::Torso].scale = Vec3(1.0f + amount * 0.5f * Sin01(t / period), 1.0f + amount * Sin01(t / period), 1.0f);
}

// A walk or run cycle at phase `cycles` (1 = two steps). Amplitudes in degrees.
struct Gait {
    float legSwing = 28.0f;
    float kneeBend = 45.0f;
    float armSwing = 24.0f;
    float elbowBend = 18.0f;
    float lean = 4.0f;
    float bob = 0.035f;
    float twist = 6.0f;
};
inline void Stride(Pose& p, float cycles, const Gait& g) {
    const float s = Sin01(cycles), c = Cos01(cycles);
    Turn(p, Bone::LegL, -g.legSwing * s, 0, 0);
    Turn(p, Bone::LegR, g.legSwing * s, 0, 0);
    // A knee bends while its leg swings through, straight as the foot plants.
    Turn(p, Bone::ShinL, g.kneeBend * std::max(0.0f, c) + 4.0f, 0, 0);
    Turn(p, Bone::ShinR, g.kneeBend * std::max(0.0f, -c) + 4.0f, 0, 0);
    Turn(p, Bone::FootL, g.legSwing * 0.35f * s - 6.0f * std::max(0.0f, c), 0, 0);
    Turn(p, Bone::FootR, -g.legSwing * 0.35f * s - 6.0f * std::max(0.0f, -c), 0, 0);
    Turn(p, Bone::ArmL, g.armSwing * s, 0, -6.0f);
    Turn(p, Bone::ArmR, -g.armSwing * s, 0, 6.0f);
    Turn(p, Bone::ForearmL, -g.elbowBend - 8.0f * std::max(0.0f, -s), 0, 0);
    Turn(p, Bone::ForearmR, -g.elbowBend - 8.0f * std::max(0.0f, s), 0, 0);
    Move(p, Bone::Hips, 0, g.bob * (0.5f - std::fabs(s)), 0);
    Turn(p, Bone::Hips, 0, g.twist * s, 0);
    Turn(p, Bone::Torso, g.lean, -g.twist * 1.4f * s, 0);
    Turn(p, Bone::Head, -g.lean * 0.6f + 2.0f * std::fabs(s), g.twist * 0.5f * s, 0);
}

}  // namespace engine::clipmath
