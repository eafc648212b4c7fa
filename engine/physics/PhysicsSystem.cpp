// The physics system's face to the engine and its components; the stages of its world live
// beside it (PhysicsSync, PhysicsStep, PhysicsContacts, PhysicsQueries).
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <algorithm>

namespace engine {

using namespace physics_detail;

namespace {

// The head of a chain: each system remembers in previous_ the one it replaced.
PhysicsSystem* g_current = nullptr;

}  // namespace

// The system becomes current before it takes anything in, because components register with the
// current one. Bodies go first, so that colliders can find theirs when they are placed. Components
// that already have a system are left with it.
PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>(this)) {
    previous_ = g_current;
    g_current = this;
    if (!World::HasCurrent()) return;
    // Take in what is already awake in the world, so the order of creation does not matter.
    for (GameObject* go : World::Current().objects()) {
        if (!go->activeInHierarchy() || go->isDestroyPending()) continue;
        for (Rigidbody* rb : go->GetComponents<Rigidbody>()) {
            if (!rb->system_ && rb->isAwake() && rb->enabled()) rb->OnEnable();
        }
    }
    for (GameObject* go : World::Current().objects()) {
        if (!go->activeInHierarchy() || go->isDestroyPending()) continue;
        for (Collider* c : go->GetComponents<Collider>()) {
            if (!c->system_ && c->isAwake() && c->enabled()) c->OnEnable();
        }
    }
}

// The components can outlive the system, so their back pointer and slot are cleared and they fall
// back to their own stored values. Velocities are copied out while the Bullet bodies still exist.
PhysicsSystem::~PhysicsSystem() {
    if (World::HasCurrent()) World::Current().RemoveSystem(this);
    for (auto& c : impl_->colliders) {
        if (c && c->live) {
            c->col->system_ = nullptr;
            c->col->slot_ = -1;
        }
    }
    for (auto& b : impl_->bodies) {
        if (b && b->live) {
            if (b->body) {
                b->rb->velocity_ = Gl(b->body->getLinearVelocity());
                b->rb->angularVelocity_ = Gl(b->body->getAngularVelocity());
            }
            b->rb->system_ = nullptr;
            b->rb->slot_ = -1;
        }
    }
    // If a newer system has become current, it stays current.
    if (g_current == this) g_current = previous_;
}

PhysicsSystem* PhysicsSystem::Current() { return g_current; }

void PhysicsSystem::OnFixedStep(float fixedDeltaTime) { impl_->Step(fixedDeltaTime); }

// Only components registered with this system are taken out, but the epoch advances for every kind
// of component, as any of them may have been a listener.
void PhysicsSystem::OnComponentDestroyed(Component* c) {
    if (auto* col = dynamic_cast<Collider*>(c)) {
        if (col->system_ == this) impl_->ColliderDestroyed(col);
    } else if (auto* rb = dynamic_cast<Rigidbody*>(c)) {
        if (rb->system_ == this) impl_->RemoveBody(rb);
    }
    ++impl_->listenerEpoch;
}

void PhysicsSystem::SyncTransforms() { impl_->Sync(); }

bool PhysicsSystem::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit,
                            QueryTriggerInteraction triggers) {
    return impl_->Raycast(ray, maxDistance, layerMask, hit, triggers);
}

bool PhysicsSystem::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, int layerMask,
                               RaycastHit& hit, QueryTriggerInteraction triggers) {
    return impl_->SphereCast(origin, radius, direction, maxDistance, layerMask, hit, triggers);
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    return impl_->RaycastAll(ray, maxDistance, layerMask);
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(Vec3 centre, float radius, int layerMask) {
    return impl_->OverlapSphere(centre, radius, layerMask);
}

size_t PhysicsSystem::bodyCount() const { return impl_->liveBodies; }
// Kept up to date by enabling, disabling and forgetting, so disabled colliders that still hold a
// slot are not counted.
size_t PhysicsSystem::colliderCount() const { return impl_->enabledColliders; }
size_t PhysicsSystem::contactPairCount() const { return impl_->pairs.size(); }
uint64_t PhysicsSystem::stepCount() const { return impl_->steps; }

// ---------------------------------------------------------------- what components tell us

void PhysicsSystem::ColliderEnabled(Collider* c) { impl_->EnableCollider(c); }
void PhysicsSystem::ColliderDisabled(Collider* c) { impl_->DisableCollider(c); }

// Placed at once: a solid collider that turns into a trigger leaves its body's shape and becomes
// an object of its own, and the reverse. A disabled one needs nothing now, since Place reads the
// flag when it is enabled.
void PhysicsSystem::ColliderChanged(Collider* c) {
    impl_->dirty = true;
    if (c->slot_ >= 0 && impl_->colliders[c->slot_]->enabled) impl_->Place(c->slot_);
}

void PhysicsSystem::ColliderGone(Collider* c) {
    if (c->slot_ >= 0) impl_->ForgetCollider(c->slot_);
}

void PhysicsSystem::BodyEnabled(Rigidbody* rb) { impl_->EnableBody(rb); }
void PhysicsSystem::BodyDisabled(Rigidbody* rb) { impl_->RemoveBody(rb); }
// Disabling and destroying may both arrive for one body. The second call finds slot_ at -1 and
// does nothing.
void PhysicsSystem::BodyGone(Rigidbody* rb) { impl_->RemoveBody(rb); }

// Gets the next Sync past its early return, even if no transform has moved.
void PhysicsSystem::Touch() { impl_->dirty = true; }

void PhysicsSystem::BodySettingsChanged(Rigidbody* rb) {
    impl_->dirty = true;
    // Applied at once, so a force given right after freeing an axis already moves along it.
    if (rb->slot_ >= 0 && impl_->bodies[rb->slot_]->body) impl_->ApplySettings(*impl_->bodies[rb->slot_]);
}

Rigidbody* PhysicsSystem::AttachedBody(const Collider* c) const { return impl_->BodyOf(c); }


// Reading a velocity can run a sync, because LiveBody builds a pending body first. Without a body
// the component's stored value is the answer.
Vec3 PhysicsSystem::BodyVelocity(const Rigidbody* rb, bool angular) const {
    btRigidBody* body = impl_->LiveBody(rb);
    if (!body) return angular ? rb->angularVelocity_ : rb->velocity_;
    return Gl(angular ? body->getAngularVelocity() : body->getLinearVelocity());
}

void PhysicsSystem::SetBodyVelocity(Rigidbody* rb, Vec3 v, bool angular) {
    btRigidBody* body = impl_->LiveBody(rb);
    if (!body) {
        (angular ? rb->angularVelocity_ : rb->velocity_) = v;
        return;
    }
    // A kinematic body is driven by its transform, so a velocity set on it is ignored.
    if (impl_->bodies[rb->slot_]->kinematic) return;
    impl_->changed = true;
    // The factor is 0 on frozen axes and 1 elsewhere: (3, 2, 0) with X frozen is stored as (0, 2,
    // 0).
    if (angular) body->setAngularVelocity(Bt(v) * body->getAngularFactor());
    else body->setLinearVelocity(Bt(v) * body->getLinearFactor());
    body->activate(true);
}

void PhysicsSystem::ApplyForce(Rigidbody* rb, Vec3 f, ForceMode mode, bool torque) {
    btRigidBody* body = impl_->LiveBody(rb);
    // Either flag is enough, so forces are refused both when the component asks for kinematic and
    // when the simulated body still is.
    bool kinematic = rb->isKinematic_ || (body && impl_->bodies[rb->slot_]->kinematic);
    if (kinematic) return;
    float mass = std::max(rb->mass_, 1e-6f);
    if (!body) {
        // No simulation yet: only instant changes can be kept.
        Vec3& v = torque ? rb->angularVelocity_ : rb->velocity_;
        // An impulse of 10 on mass 2 adds a velocity of 5. Force and Acceleration need a time step
        // and are dropped, and so is a torque impulse, as there is no inertia yet.
        if (mode == ForceMode::Impulse && !torque) v += f / mass;
        else if (mode == ForceMode::VelocityChange) v += f;
        return;
    }
    impl_->changed = true;
    btVector3 bf = Bt(f);
    if (!torque) {
        switch (mode) {
            case ForceMode::Force: body->applyCentralForce(bf); break;
            // Bullet divides by the mass again, so an acceleration of 3 on mass 2 goes in as a
            // force of 6 and comes out as 3.
            case ForceMode::Acceleration: body->applyCentralForce(bf * mass); break;
            case ForceMode::Impulse: body->applyCentralImpulse(bf); break;
            case ForceMode::VelocityChange:
                body->setLinearVelocity(body->getLinearVelocity() + bf * body->getLinearFactor());
                break;
        }
    } else {
        // Angular acceleration cannot be had by scaling with the mass, since rotation depends on
        // the inertia tensor. It is added to the velocity directly: 10 over a step of 0.02 s gives
        // 0.2. That step is also the fallback when there is no world.
        float dt = World::HasCurrent() ? World::Current().fixedDeltaTime() : 0.02f;
        switch (mode) {
            case ForceMode::Force: body->applyTorque(bf); break;
            case ForceMode::Impulse: body->applyTorqueImpulse(bf); break;
            case ForceMode::Acceleration:
                body->setAngularVelocity(body->getAngularVelocity() + bf * dt * body->getAngularFactor());
                break;
            case ForceMode::VelocityChange:
                body->setAngularVelocity(body->getAngularVelocity() + bf * body->getAngularFactor());
                break;
        }
    }
    body->activate(true);
}

void PhysicsSystem::ApplyForceAtPosition(Rigidbody* rb, Vec3 f, Vec3 point, ForceMode mode) {
    btRigidBody* body = impl_->LiveBody(rb);
    // ApplyForce handles both cases: it ignores kinematic bodies, and without a simulated body it
    // keeps the instant linear change and the point plays no part.
    if (!body || impl_->bodies[rb->slot_]->kinematic) {
        ApplyForce(rb, f, mode, false);
        return;
    }
    impl_->changed = true;
    float mass = std::max(rb->mass_, 1e-6f);
    // Bullet wants the point relative to the centre of mass. A force (0, 2, 0) at offset (1, 0, 0)
    // then also gives a torque of (0, 0, 2).
    btVector3 rel = Bt(point) - body->getCenterOfMassPosition();
    btVector3 bf = Bt(f);
    switch (mode) {
        case ForceMode::Force: body->applyForce(bf, rel); break;
        case ForceMode::Acceleration: body->applyForce(bf * mass, rel); break;
        case ForceMode::Impulse: body->applyImpulse(bf, rel); break;
        // Scaling by the mass makes the linear change equal f: 3 on mass 2 is an impulse of 6,
        // which adds 3. The spin it causes still depends on the inertia.
        case ForceMode::VelocityChange: body->applyImpulse(bf * mass, rel); break;
    }
    body->activate(true);
}

// False for a body that is not registered and for a kinematic one, which is kept from
// deactivating.
bool PhysicsSystem::BodySleeping(const Rigidbody* rb) const {
    btRigidBody* body = impl_->LiveBody(rb);
    return body && !impl_->bodies[rb->slot_]->kinematic && !body->isActive();
}

void PhysicsSystem::SetBodySleeping(Rigidbody* rb, bool sleep) {
    btRigidBody* body = impl_->LiveBody(rb);
    if (!body || impl_->bodies[rb->slot_]->kinematic) return;
    impl_->changed = true;
    if (sleep) {
        // The velocities are cleared first, so the body does not resume its old motion when
        // something wakes it.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
        // Bullet can leave inactive objects out of its regular bounds refresh, so the bounds are
        // brought up to date once here.
        impl_->world.updateSingleAabb(body);
    } else {
        body->activate(true);
    }
}

}  // namespace engine
