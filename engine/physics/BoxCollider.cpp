/*
 * Setters that change a value report it through ShapeChanged, and Describe folds scale into
 * positive half extents: size 2 at scale -3 gives 3.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

namespace engine {

void BoxCollider::SetCenter(Vec3 c) {
    if (c == center_) return;
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(Vec3 s) {
    if (s == size_) return;
    size_ = s;
    ShapeChanged();
}

Collider::ShapeDesc BoxCollider::Describe() const {
    ShapeDesc d;
    d.type = ShapeType::Box;
    d.center = center_;
    d.halfExtents = glm::abs(size_ * transform()->lossyScale()) * 0.5f;
    return d;
}

}  // namespace engine
