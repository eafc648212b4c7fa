/*
 * Turns capsule settings into a scaled shape description for physics, with setters that ignore
 * unchanged values so the shape version rises on real changes.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Transform.h"

namespace engine {

void CapsuleCollider::SetCenter(Vec3 c) {
    if (c == center_) return;
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (h == height_) return;
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    axis = Mathf::Clamp(axis, 0, 2);
    if (axis == direction_) return;
    direction_ = axis;
    ShapeChanged();
}

Collider::ShapeDesc CapsuleCollider::Describe() const {
    Vec3 s = glm::abs(transform()->lossyScale());
    int a = direction_;
    // The larger cross-axis scale sets the radius: with radius 0.5, height 2, axis 1 and scale (2,
    // 3, 1), r is 1, half is 3 and the cylinder's half height 2.
    float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    float r = std::fabs(radius_) * across;
    float half = std::fabs(height_) * s[a] * 0.5f;
    ShapeDesc d;
    d.type = ShapeType::Capsule;
    d.center = center_;
    d.axis = a;
    // A capsule shorter than its two caps is a sphere.
    d.halfExtents = Vec3(r, std::max(half - r, 0.0f), 0.0f);
    return d;
}

}  // namespace engine
