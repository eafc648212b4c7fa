/*
 * Stores each transform's pose relative to its parent and derives world placement on demand.
 * Setters, apart from SetLocalPoseUnmarked, end in MarkDirty, which stamps the whole subtree from
 * one shared counter and invalidates its cached matrices. localToWorldMatrix rebuilds a stale
 * matrix at the next read, ancestors first. World-space setters convert through the parent and
 * store the local result. New code that changes a local value or a parent link must reach
 * MarkDirty too, or matrices and stamps stay old.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {
uint64_t g_stamp = 1;
}

uint64_t Transform::latestChangeStamp() { return g_stamp; }

// Visits descendants even when they are already dirty, because their stamps still have to advance.
// One call takes one stamp, so the moved transform and everything below it share the same number.
void Transform::MarkDirty() {
    ++g_stamp;
    if (children_.empty()) {  // most moves: a leaf
        worldDirty_ = true;
        changeStamp_ = g_stamp;
        return;
    }
    // Iterative walk: levels can be deep and this runs on every move.
    Transform* stack[64];
    std::vector<Transform*> overflow;
    int top = 0;
    stack[top++] = this;
    while (top > 0 || !overflow.empty()) {
        Transform* t;
        if (!overflow.empty()) {
            t = overflow.back();
            overflow.pop_back();
        } else {
            t = stack[--top];
        }
        t->worldDirty_ = true;
        t->changeStamp_ = g_stamp;
        for (Transform* c : t->children_) {
            if (top < 64) stack[top++] = c;
            else overflow.push_back(c);
        }
    }
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPoseUnmarked(Vec3 position, Quat rotation, Vec3 scale) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    localScale_ = scale;
}

const Mat4& Transform::localToWorldMatrix() const {
    // Recursion climbs only to the first clean ancestor. A point is scaled, then rotated, then
    // translated, then passed to the parent. The reference returned is to the cache, which a later
    // rebuild overwrites.
    if (worldDirty_) {
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

// Component-wise product up the chain: scales (2, 1, 1) and (3, 1, 1) give (6, 1, 1). Rotation is
// ignored, so a rotated child of an unevenly scaled parent gets an approximation.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

namespace {

Vec3 LocalPosition(const Transform* parent, Vec3 world) {
    return parent ? Vec3(parent->worldToLocalMatrix() * Vec4(world, 1.0f)) : world;
}

Quat LocalRotation(const Transform* parent, Quat world) {
    return glm::normalize(parent ? glm::inverse(parent->rotation()) * world : world);
}

}  // namespace

void Transform::SetPosition(Vec3 p) {
    localPosition_ = LocalPosition(parent_, p);
    MarkDirty();
}

void Transform::SetRotation(Quat q) {
    localRotation_ = LocalRotation(parent_, q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    // Neither depends on this transform's own pose, so one mark covers both.
    localPosition_ = parent_ ? LocalPosition(parent_, p) : p;
    localRotation_ = LocalRotation(parent_, q);
    MarkDirty();
}

Vec3 Transform::TransformPoint(Vec3 p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(Vec3 p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::TransformDirection(Vec3 d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

void Transform::Translate(Vec3 delta, Space relativeTo) {
    // Self turns delta but does not scale it: under a parent scaled by 2, a delta of length 1
    // still moves one world unit.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, Space relativeTo) {
    Quat r = FromEuler(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::Rotate(Vec3 axis, float degrees, Space relativeTo) {
    Quat r = AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = AngleAxis(degrees, axis);
    Vec3 p = position();
    SetPosition(point + r * (p - point));
    // SetPosition leaves the rotation alone, so rotation() still gives the old value here. A 180
    // degree turn about y takes an offset of (2, 0, 0) to (-2, 0, 0).
    SetRotation(r * rotation());
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 dir = worldTarget - position();
    // The length is compared squared: a target within 1e-6 units gives no usable direction, so the
    // rotation stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, Vec3 worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Refuse cycles: a transform cannot become a child of its own descendant.
    if (newParent && newParent->IsChildOf(this)) {
        BV_ASSERT(false, "SetParent would make a transform its own ancestor");
        return;
    }
    // Read before detaching, because these values are computed through the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            Vec3 ps = parent_->lossyScale();
            // A world scale of 6 under a parent scale of 2 becomes a local 3. Where the parent's
            // axis is 0, division is impossible and the world value is used unchanged.
            localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                               ps.z != 0 ? ws.z / ps.z : ws.z);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            localPosition_ = Vec3(parent_->worldToLocalMatrix() * Vec4(wp, 1.0f));
        } else {
            localScale_ = ws;
            localRotation_ = wr;
            localPosition_ = wp;
        }
    }
    MarkDirty();
    // The new parent may differ in activity, so World re-evaluates this subtree. It comes last
    // because the callbacks it can run may read the new pose.
    World::Current().OnParentChanged(gameObject());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamping after the removal makes the upper limit the end of the list: among three siblings,
    // index 5 becomes 2, the last place. SetAsLastSibling relies on this.
    index = std::clamp(index, 0, int(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_) {
        if (c->gameObject()->name == childName) return c;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

}  // namespace engine
