/*
 * Ties transforms to bone slots, remembers their local values at that moment as the rest pose, and
 * writes poses on top of that rest. Binding and unbinding only declare the table of bone parents
 * stale. The next ApplyPose rebuilds it, then uses it to mark as few subtrees as possible after
 * the bones have moved.
 */
#include "engine/animation/Rig.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Walks depth first, so of two descendants with the same bone name the first one met wins, and a
// bone bound earlier by hand is kept. It also descends below objects that are no bones, since
// bones may hang under them.
void BindDescendants(Rig& rig, Transform* t, int& count) {
    for (Transform* c : t->children()) {
        if (auto b = BoneFromName(c->gameObject()->name)) {
            if (!rig.Has(*b)) {
                rig.Bind(*b, c);
                ++count;
            }
        }
        BindDescendants(rig, c, count);
    }
}

// Compares the squared distance, so the limit 1e-12 stands for a distance of 1e-6.
bool NearlyEqual(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    return glm::dot(d, d) < 1e-12f;
}

// Compares component by component, so q and -q count as different although they are the same turn;
// that costs one needless write, never a missed one.
bool NearlyEqual(Quat a, Quat b) {
    return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f &&
           std::fabs(a.w - b.w) < 1e-6f;
}

}  // namespace

void Rig::Bind(Bone bone, Transform* t) {
    if (bone == Bone::Count) return;
    size_t i = size_t(bone);
    bones_[i] = t;
    // Binding null empties the slot but leaves the previous rest values in place.
    if (t) rest_[i] = Rest{t->localPosition(), t->localRotation(), t->localScale()};
    boneParentsKnown_ = false;
}

void Rig::FindBoneParents() {
    for (size_t i = 0; i < size_t(kBoneCount); ++i) {
        boneParent_[i] = -1;
        Transform* t = bones_[i].get();
        if (!t) continue;
        // Climbs past unbound transforms until it meets a bound one, so helper objects between two
        // bones do not break the chain.
        for (Transform* p = t->parent(); p && boneParent_[i] < 0; p = p->parent()) {
            for (size_t j = 0; j < size_t(kBoneCount); ++j) {
                if (j != i && bones_[j].get() == p) {
                    boneParent_[i] = int8_t(j);
                    break;
                }
            }
        }
    }
    boneParentsKnown_ = true;
}

int Rig::BindByName() {
    int count = 0;
    if (Transform* t = transform()) BindDescendants(*this, t, count);
    return count;
}

void Rig::Unbind(Bone bone) {
    if (bone != Bone::Count) bones_[size_t(bone)] = nullptr;
    boneParentsKnown_ = false;
}

int Rig::boundCount() const {
    int n = 0;
    for (const auto& b : bones_) n += b ? 1 : 0;
    return n;
}

void Rig::ApplyPose(const Pose& pose) {
    if (!boneParentsKnown_) FindBoneParents();
    // Write every bone, then mark each moved subtree once: marking walks the whole subtree,
    // and a figure's body parts hang below its bones.
    uint32_t moved = 0;
    for (size_t i = 0; i < size_t(kBoneCount); ++i) {
        Transform* t = bones_[i].get();
        if (!t) continue;
        const Rest& r = rest_[i];
        const BonePose& p = pose.bones[i];
        const Vec3 offset = i == size_t(Bone::Root) ? p.offset * r.scale.y : p.offset;
        const Vec3 pos = r.position + offset;
        const Quat rot = r.rotation * p.rotation;
        const Vec3 scl = r.scale * p.scale;
        // A bone already in place is neither written nor marked, so a figure holding still causes
        // no subtree walks.
        if (NearlyEqual(t->localPosition(), pos) && NearlyEqual(t->localRotation(), rot) &&
            NearlyEqual(t->localScale(), scl))
            continue;
        t->SetLocalPoseUnmarked(pos, rot, scl);
        // One bit per bone in a 32-bit mask, so kBoneCount must not exceed 32.
        moved |= 1u << i;
    }
    if (!moved) return;
    for (size_t i = 0; i < size_t(kBoneCount); ++i) {
        if (!(moved & (1u << i))) continue;
        bool underMoved = false;
        // Climbs the whole chain of bound ancestors, not just the nearest: if a bone and its
        // grandparent moved but the parent did not, the grandparent's marking already covers the
        // bone.
        for (int p = boneParent_[i]; p >= 0 && !underMoved; p = boneParent_[size_t(p)]) underMoved = (moved >> p) & 1u;
        if (!underMoved) bones_[i]->MarkSubtreeMoved();
    }
}

void Rig::ResetToRest() {
    // A default Pose has no turn, no offset and scale 1, which leaves exactly the rest values.
    Pose rest;
    ApplyPose(rest);
}

}  // namespace engine
