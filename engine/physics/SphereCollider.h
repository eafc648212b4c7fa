// A sphere collider. Under a non-uniform scale the largest axis scales the radius.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);

    ShapeDesc Describe() const override;

private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace engine
