// A box collider: `size` in the object's local units, centred on `center`.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c);
    Vec3 size() const { return size_; }
    void SetSize(Vec3 s);

    ShapeDesc Describe() const override;

private:
    Vec3 center_{0.0f};
    Vec3 size_{1.0f};
};

}  // namespace engine
