// The physics world, as an engine system: create one, add it to the World, and every
// collider and rigid body that is enabled joins it. Each fixed step it
//   1. brings bodies and colliders up to date with transforms the game moved,
//   2. advances the simulation once by the fixed step,
//   3. writes dynamic bodies' poses back to their transforms,
//   4. compares the touching collider pairs with the previous step's and tells behaviours:
//      OnTriggerEnter/Stay/Exit when either collider is a trigger, OnCollisionEnter/Stay/Exit
//      between solid colliders when at least one has a non-kinematic body. Both objects'
//      enabled behaviours are told, and the object of the collider's body when different.
//      Enter, then stay, then exit, for every pair of the step.
//
// Behaviours may destroy objects, switch colliders off, add components or create objects in
// those callbacks. A pair also ends when one collider is switched off or its object is
// deactivated (the other side hears the exit after the next step) or destroyed (the other
// side hears it at once, while the dying collider can still be read; GetComponent on the
// dying object already returns nothing). Nobody hears exits while a scene is being unloaded.
//
// The newest PhysicsSystem is the current one; components register with it.
#pragma once

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

class PhysicsSystem final : public EngineSystem {
public:
    // Becomes the current system and takes in the colliders and bodies already in the
    // current world, if any.
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    static PhysicsSystem* Current();

    void OnFixedStep(float fixedDeltaTime) override;
    void OnComponentDestroyed(Component* c) override;

    // Brings the simulation up to date with moved transforms without stepping.
    void SyncTransforms();

    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask);
    std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, int layerMask);

    // Counts, for tests and the debug overlay.
    size_t bodyCount() const;
    size_t colliderCount() const;        // enabled colliders in the world
    size_t contactPairCount() const;     // touching pairs after the last step
    uint64_t stepCount() const;

private:
    friend class Collider;
    friend class Rigidbody;

    // What components tell the system.
    void ColliderEnabled(Collider* c);
    void ColliderDisabled(Collider* c);
    void ColliderChanged(Collider* c);  // trigger flag toggled
    void ColliderGone(Collider* c);     // destructor: forget without callbacks
    void BodyEnabled(Rigidbody* rb);
    void BodyDisabled(Rigidbody* rb);
    void BodyGone(Rigidbody* rb);
    void BodySettingsChanged(Rigidbody* rb);
    void Touch();  // something changed that the next sync must look at
    Vec3 BodyVelocity(const Rigidbody* rb, bool angular) const;
    void SetBodyVelocity(Rigidbody* rb, Vec3 v, bool angular);
    void ApplyForce(Rigidbody* rb, Vec3 force, ForceMode mode, bool torque);
    void ApplyForceAtPosition(Rigidbody* rb, Vec3 force, Vec3 point, ForceMode mode);
    bool BodySleeping(const Rigidbody* rb) const;
    void SetBodySleeping(Rigidbody* rb, bool sleep);
    Rigidbody* AttachedBody(const Collider* c) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    PhysicsSystem* previous_ = nullptr;
};

}  // namespace engine
