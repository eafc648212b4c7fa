/*
 * Stores a sphere's centre and radius, reports real changes, and describes the shape at its
 * transform's scale.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"

namespace engine {

void SphereCollider::SetCenter(Vec3 c) {
    if (c == center_) return;
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

Collider::ShapeDesc SphereCollider::Describe() const {
    Vec3 s = glm::abs(transform()->lossyScale());
    ShapeDesc d;
    d.type = ShapeType::Sphere;
    d.center = center_;
    // Radius 0.5 under scale (1, -3, 2) gives 1.5 on each axis.
    d.halfExtents = Vec3(std::fabs(radius_) * std::max(s.x, std::max(s.y, s.z)));
    return d;
}

}  // namespace engine
