/*
 * Holds a body's settings and passes changes on to the physics system it joined. Setters store a
 * value here, then go through SettingsChanged, which raises a version number and notifies that
 * system. Velocities, forces and sleep go straight to the system once there is one; before that,
 * velocities sit in local fields. Pose calls use the transform, except that MovePosition and
 * MoveRotation leave a request for the system to pick up.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"

#include <cmath>

namespace engine {

Rigidbody::~Rigidbody() {
    if (system_) system_->BodyGone(this);
}

void Rigidbody::OnEnable() {
    // A system already held is kept on later enables, even if a newer one has become current.
    if (!system_) system_ = PhysicsSystem::Current();
    if (system_) system_->BodyEnabled(this);
}

void Rigidbody::OnDisable() {
    if (system_) system_->BodyDisabled(this);
}

void Rigidbody::SettingsChanged() {
    ++settingsVersion_;
    if (system_) system_->BodySettingsChanged(this);
}

void Rigidbody::SetMass(float kilograms) {
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negatives; isfinite then stops infinity.
    if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
        Debug::Log("Rigidbody.SetMass: a mass must be above zero; keeping " + std::to_string(mass_) + " kg on '" +
                   (gameObject() ? gameObject()->name : std::string("?")) + "'");
        return;
    }
    mass_ = kilograms;
    SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (value == isKinematic_) return;
    isKinematic_ = value;
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool value) {
    if (value == useGravity_) return;
    useGravity_ = value;
    SettingsChanged();
}

void Rigidbody::SetDrag(float value) {
    drag_ = std::max(value, 0.0f);
    SettingsChanged();
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag_ = std::max(value, 0.0f);
    SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    // Bits outside the six axis flags are dropped, so a stray bit 0 never reaches constraints_.
    constraints_ = value & RigidbodyConstraints::FreezeAll;
    SettingsChanged();
}

Vec3 Rigidbody::velocity() const { return system_ ? system_->BodyVelocity(this, false) : velocity_; }
Vec3 Rigidbody::angularVelocity() const { return system_ ? system_->BodyVelocity(this, true) : angularVelocity_; }

void Rigidbody::SetVelocity(Vec3 v) {
    if (system_) system_->SetBodyVelocity(this, v, false);
    else velocity_ = v;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (system_) system_->SetBodyVelocity(this, w, true);
    else angularVelocity_ = w;
}

Vec3 Rigidbody::position() const { return transform()->position(); }
void Rigidbody::SetPosition(Vec3 p) { transform()->SetPosition(p); }
Quat Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::SetRotation(Quat q) { transform()->SetRotation(q); }

void Rigidbody::MovePosition(Vec3 p) {
    if (!system_) {
        transform()->SetPosition(p);
        return;
    }
    // A second call before the system takes the target overwrites the first; targets do not add
    // up.
    hasMovePosition_ = true;
    movePosition_ = p;
    system_->Touch();
}

void Rigidbody::MoveRotation(Quat q) {
    if (!system_) {
        transform()->SetRotation(q);
        return;
    }
    hasMoveRotation_ = true;
    moveRotation_ = q;
    system_->Touch();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (system_) {
        system_->ApplyForce(this, force, mode, false);
        return;
    }
    if (isKinematic_) return;
    // With no step to spread them over, Force and Acceleration change nothing here. An impulse of
    // 10 on a 2 kg body adds 5 m/s.
    if (mode == ForceMode::Impulse) velocity_ += force / mass_;
    else if (mode == ForceMode::VelocityChange) velocity_ += force;
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
    AddForce(transform()->TransformDirection(localForce), mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (system_) system_->ApplyForce(this, torque, mode, true);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (system_) system_->ApplyForceAtPosition(this, force, worldPoint, mode);
    else AddForce(force, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    Vec3 p = position();
    float distance = glm::length(p - explosionPosition);
    float falloff = 1.0f;
    if (explosionRadius > 0.0f) {
        if (distance >= explosionRadius) return;
        // At 4 m from the centre with a radius of 10, falloff is 0.6, so a force of 100 pushes
        // with 60.
        falloff = 1.0f - distance / explosionRadius;
    }
    // Lowering the centre changes the direction only; falloff above uses the distance to the true
    // centre.
    Vec3 from = explosionPosition - Vectors::up * upwardsModifier;
    Vec3 dir = p - from;
    float len = glm::length(dir);
    // A body sitting on the lowered centre has no direction of its own, so it goes straight up
    // instead of dividing by zero.
    dir = len > 1e-6f ? dir / len : Vectors::up;
    AddForce(dir * (explosionForce * falloff), mode);
}

bool Rigidbody::IsSleeping() const { return system_ && system_->BodySleeping(this); }
void Rigidbody::Sleep() {
    if (system_) system_->SetBodySleeping(this, true);
}
void Rigidbody::WakeUp() {
    if (system_) system_->SetBodySleeping(this, false);
}

}  // namespace engine
