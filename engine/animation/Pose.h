// A pose: for every bone, a turn, an offset and a scale relative to its rest pose. Clips fill
// poses; the animator blends them and hands the result to the rig.
#pragma once

#include "engine/animation/Bone.h"
#include "engine/core/Math.h"

#include <array>

namespace engine {

struct BonePose {
    Quat rotation = QuatIdentity();  // applied after the rest rotation (in the bone's own axes)
    Vec3 offset{0.0f};               // added to the rest position (in the parent's space)
    Vec3 scale{1.0f};                // multiplies the rest scale
};

struct Pose {
    std::array<BonePose, kBoneCount> bones{};

    BonePose& operator[](Bone b) { return bones[size_t(b)]; }
    const BonePose& operator[](Bone b) const { return bones[size_t(b)]; }

    void Reset() { bones.fill(BonePose{}); }

    // out = a blended toward b by w (0: a, 1: b). `out` may be `a` or `b`.
    static void Blend(const Pose& a, const Pose& b, float w, Pose& out);
};

}  // namespace engine
