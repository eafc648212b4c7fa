// What a ray cast found.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0.0f};                // where the ray met the surface (world)
    Vec3 normal{0.0f, 1.0f, 0.0f};   // surface normal there, facing the ray's origin
    float distance = 0.0f;           // from the ray's origin to `point`
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;    // the body the hit collider belongs to, if any
    Transform* transform() const;    // the hit collider's transform
};

}  // namespace engine
