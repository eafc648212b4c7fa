// A rig: which child transform is which bone, and each bone's rest pose (its local position,
// rotation and scale when it was bound). The animator poses the rig; a rig with no animator
// stays at rest. Bones may be missing (a one-segment arm has no forearm): clips simply move
// what is there.
#pragma once

#include "engine/animation/Bone.h"
#include "engine/animation/Pose.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <array>

namespace engine {

class Rig final : public Component {
public:
    struct Rest {
        Vec3 position{0.0f};
        Quat rotation = QuatIdentity();
        Vec3 scale{1.0f};
    };

    // Binds `t` as `bone`, taking its current local values as the rest pose.
    void Bind(Bone bone, Transform* t);
    // Binds every descendant whose object is named after a bone ("hips", "armL", ...).
    // Returns how many bones were bound.
    int BindByName();
    void Unbind(Bone bone);

    Transform* bone(Bone b) const { return bones_[size_t(b)].get(); }
    bool Has(Bone b) const { return bone(b) != nullptr; }
    const Rest& rest(Bone b) const { return rest_[size_t(b)]; }
    int boundCount() const;

    // Places each bound bone at rest combined with `pose`. The root's offset is scaled by the
    // root's rest scale, so a small rig dives as far for its size as a big one. Bones are
    // written first and their subtrees marked as moved once, from the topmost moved bone down
    // (bones are expected to keep the parents they had when bound).
    void ApplyPose(const Pose& pose);
    void ResetToRest();

private:
    void FindBoneParents();

    std::array<Ref<Transform>, kBoneCount> bones_{};
    std::array<Rest, kBoneCount> rest_{};
    std::array<int8_t, kBoneCount> boneParent_{};  // nearest bound ancestor bone, -1: none
    bool boneParentsKnown_ = false;
};

}  // namespace engine
