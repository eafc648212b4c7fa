/*
 * Connects a component to the physics system and computes its world box. The first enable that
 * finds a current system stores it, and later enable, disable, trigger and shape changes go to
 * that system. A shape change merely raises a version and marks the system dirty, leaving the
 * rebuild to its next sync.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    if (system_) system_->ColliderGone(this);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    if (system_) system_->ColliderChanged(this);
}

void Collider::ShapeChanged() {
    ++shapeVersion_;
    if (system_) system_->Touch();
}

void Collider::OnEnable() {
    if (!system_) system_ = PhysicsSystem::Current();
    if (system_) system_->ColliderEnabled(this);
}

void Collider::OnDisable() {
    if (system_) system_->ColliderDisabled(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Without a slot in the system, the object hierarchy is searched instead.
    if (system_ && slot_ >= 0) return system_->AttachedBody(this);
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

Bounds Collider::bounds() const {
    ShapeDesc d = Describe();
    const Transform* t = transform();
    Vec3 centre = t->TransformPoint(d.center);
    Vec3 local;
    switch (d.type) {
        case ShapeType::Sphere: return Bounds(centre, Vec3(d.halfExtents.x * 2.0f));
        case ShapeType::Capsule: {
            local = Vec3(d.halfExtents.x);
            local[d.axis] += d.halfExtents.y;
            break;
        }
        case ShapeType::Box:
        default: local = d.halfExtents; break;
    }
    // Extents of a turned box: each world axis takes the absolute projections of the local ones.
    Mat3 r = glm::mat3_cast(t->rotation());
    Vec3 world(0.0f);
    // Half extents (1, 2, 3) turned 90 degrees about Z give world extents (2, 1, 3).
    for (int i = 0; i < 3; ++i) world += glm::abs(r[i]) * local[i];
    return Bounds(centre, world * 2.0f);
}

}  // namespace engine
