// A rigid body: puts its object (and the colliders on it and on its children) under physics.
// A dynamic body is moved by the simulation, which writes its pose back to the transform
// after every step; a kinematic body follows its transform and pushes dynamic bodies aside.
// Moving a dynamic body's transform from game code teleports it (its velocity is kept).
//
// Units: metres, seconds, kilograms; angular velocity in radians per second.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class PhysicsSystem;

enum class ForceMode {
    Force,           // continuous force (N), applied over the next step, mass-aware
    Acceleration,    // continuous acceleration (m/s^2), ignores mass
    Impulse,         // instant impulse (N*s), mass-aware
    VelocityChange,  // instant change of velocity (m/s), ignores mass
};

// Axes the simulation may not move or turn the body along (world axes). Combine with |.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) & uint32_t(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return RigidbodyConstraints(~uint32_t(a) & uint32_t(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) { return uint32_t(set & flags) != 0; }

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kilograms);  // values at or below zero are refused (logged)
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    // Linear and angular damping per second (0 = none).
    float drag() const { return drag_; }
    void SetDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints value);  // None frees every axis

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 radiansPerSecond);

    // The body's pose is its transform's: setting it teleports the body.
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    // Moves the body to `p` (or turns it to `q`) at the next physics step.
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`, falling off linearly from full `explosionForce` at
    // the centre to nothing at `explosionRadius` (nothing beyond it; a radius of 0 reaches
    // everywhere at full force). `upwardsModifier` lowers the apparent centre by that many
    // metres, which lifts what it throws.
    void AddExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    void SettingsChanged();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    // Kept here while no simulation body exists (no physics system, or not yet enabled).
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};

    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vec3 movePosition_{0.0f};
    Quat moveRotation_ = QuatIdentity();

    uint32_t settingsVersion_ = 1;
    PhysicsSystem* system_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine
