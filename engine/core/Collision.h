// What a behaviour learns about a collision between two solid colliders.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;      // the other object's collider
    GameObject* gameObject = nullptr;  // the other object
    Rigidbody* rigidbody = nullptr;    // the other object's body, if any
    Vec3 point{0.0f};                  // a contact point (world)
    Vec3 normal{0.0f, 1.0f, 0.0f};     // contact normal, pointing toward this object
    Vec3 relativeVelocity{0.0f};
};

}  // namespace engine
