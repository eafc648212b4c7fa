// Position, rotation and scale of an object, relative to its parent, with ordered children.
// World values are derived lazily and cached; every change stamps the transform and its
// descendants so that systems (physics, UI) can tell what moved since they last looked.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Space { Self, World };

class Transform final : public Component {
public:
    Transform() = default;

    // Local values (relative to the parent).
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return ToEuler(rotation()); }
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 degrees) { SetRotation(FromEuler(degrees)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const;  // rotation only
    Vec3 InverseTransformDirection(Vec3 d) const;

    Vec3 forward() const { return rotation() * Vectors::forward; }
    Vec3 up() const { return rotation() * Vectors::up; }
    Vec3 right() const { return rotation() * Vectors::right; }

    void Translate(Vec3 delta, Space relativeTo = Space::Self);
    void Rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space relativeTo = Space::Self);
    // Turns about `axis` through `point` (world space): position and orientation both turn.
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 worldTarget, Vec3 worldUp = Vectors::up);
    void LookAt(const Transform* target, Vec3 worldUp = Vectors::up);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;  // nullptr when out of range
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    Transform* Find(std::string_view childName) const;  // direct children only
    bool IsChildOf(const Transform* other) const;        // true for itself too

    // Stamp of the last change to this transform's world placement.
    uint64_t changeStamp() const { return changeStamp_; }

    // Batch edits, for posing a rig's many bones in one go: SetLocalPoseUnmarked sets the local
    // values without marking anything; then call MarkSubtreeMoved once on the topmost edited
    // transform, which marks it and everything below it as moved. Until then the world values
    // of the edited transforms are stale, so read nothing in between.
    void SetLocalPoseUnmarked(Vec3 position, Quat rotation, Vec3 scale);
    void MarkSubtreeMoved() { MarkDirty(); }

    // The newest stamp handed out to any transform: unchanged means nothing moved anywhere.
    static uint64_t latestChangeStamp();

private:
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    Vec3 localPosition_{0.0f};
    Quat localRotation_ = QuatIdentity();
    Vec3 localScale_{1.0f};

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable Mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    uint64_t changeStamp_ = 1;
};

}  // namespace engine
