#include "engine/animation/Pose.h"

namespace engine {

void Pose::Blend(const Pose& a, const Pose& b, float w, Pose& out) {
    w = Mathf::Clamp01(w);
    const float iw = 1.0f - w;
    for (size_t i = 0; i < size_t(kBoneCount); ++i) {
        const BonePose& pa = a.bones[i];
        const BonePose& pb = b.bones[i];
        BonePose& o = out.bones[i];
        // Normalised lerp on the near hemisphere: as good as a slerp for the small angles
        // between two poses of one figure, and much cheaper.
        Quat qb = pb.rotation;
        if (glm::dot(pa.rotation, qb) < 0.0f) qb = -qb;
        Quat q(pa.rotation.w * iw + qb.w * w, pa.rotation.x * iw + qb.x * w, pa.rotation.y * iw + qb.y * w,
               pa.rotation.z * iw + qb.z * w);
        float len2 = glm::dot(q, q);
        o.rotation = len2 > 1e-12f ? q * (1.0f / std::sqrt(len2)) : QuatIdentity();
        o.offset = pa.offset * iw + pb.offset * w;
        o.scale = pa.scale * iw + pb.scale * w;
    }
}

}  // namespace engine
