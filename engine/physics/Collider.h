// The shape of an object for physics: what it bumps into, what rays hit, what a trigger
// volume senses. A collider belongs to the nearest Rigidbody on its object or up its parents
// and moves with that body; without one it is static, yet it still follows its transform
// whenever the game moves it (coins, gates, triggers on tweens).
//
// Turn a collider off with SetEnabled(false): it leaves the world at once and every contact
// it had ends with an exit on the other side after the next physics step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

#include <cstdint>

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger senses what enters it (OnTrigger*) and never pushes anything.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    // World-space box around the collider (from its transform, also before the first step).
    Bounds bounds() const;
    // The body this collider moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // --- for the physics system ---
    enum class ShapeType : uint8_t { Box, Sphere, Capsule };
    struct ShapeDesc {
        ShapeType type = ShapeType::Box;
        Vec3 center{0.0f};   // local, before the object's scale
        Vec3 halfExtents{0.5f};  // box: scaled half size; sphere: x = radius; capsule: x = radius, y = half height of the cylinder part
        int axis = 1;        // capsule axis: 0 = X, 1 = Y, 2 = Z
    };
    // The shape in world units (lossy scale applied), centred on `center` in local space.
    virtual ShapeDesc Describe() const = 0;
    uint32_t shapeVersion() const { return shapeVersion_; }

protected:
    Collider() = default;
    // Subclasses call this whenever a shape setting changes.
    void ShapeChanged();

private:
    friend class PhysicsSystem;
    bool isTrigger_ = false;
    uint32_t shapeVersion_ = 1;
    PhysicsSystem* system_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine
