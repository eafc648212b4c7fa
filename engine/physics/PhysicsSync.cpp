// Bringing the simulation up to date with the game: colliders and bodies registered, placed
// (standalone, in a body's compound or nowhere), reshaped, re-set and moved where the game
// moved their transforms.
#include "engine/physics/internal/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_detail;

namespace {

// The centre is left out on purpose: a Bullet shape holds no offset, so a shifted centre changes a
// pose but not the shape. SyncCollider compares centres itself.
bool SameShape(const Collider::ShapeDesc& a, const Collider::ShapeDesc& b) {
    return a.type == b.type && a.halfExtents == b.halfExtents && a.axis == b.axis;
}

// Sizes are raised to a tiny positive minimum, so a collider scaled to zero still gives Bullet a
// usable shape. An unknown type becomes a box.
std::unique_ptr<btCollisionShape> MakeShape(const Collider::ShapeDesc& d) {
    const float tiny = 1e-4f;
    switch (d.type) {
        case Collider::ShapeType::Sphere:
            return std::make_unique<btSphereShape>(std::max(d.halfExtents.x, tiny));
        case Collider::ShapeType::Capsule: {
            // Bullet's capsule height is the distance between the two cap centres. Half extents x
            // = 0.5 and y = 0.5 give radius 0.5 and height 1, so the capsule is 2 long from tip to
            // tip.
            float r = std::max(d.halfExtents.x, tiny), h = std::max(d.halfExtents.y * 2.0f, 0.0f);
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
        case Collider::ShapeType::Box:
        default: {
            Vec3 he = glm::max(d.halfExtents, Vec3(tiny));
            auto box = std::make_unique<btBoxShape>(Bt(he));
            // The margin lives inside the box; thin boxes (floor strips) need a thinner one.
            float smallest = std::min(he.x, std::min(he.y, he.z));
            // At 0.2 the formula gives 0.04, Bullet's default margin, so there is no jump at the
            // limit. A half extent of 0.05 gets a margin of 0.01, and the smallest box, 0.0001,
            // gets 0.00005 from the lower bound.
            if (smallest < 0.2f) box->setMargin(std::max(smallest * 0.2f, tiny * 0.5f));
            return box;
        }
    }
}

}  // namespace

// The last freed slot is reused first, otherwise the table grows by one. The entry returned is
// null and the caller must fill it. Records never shift, because components, solids lists, pairs
// and Bullet user indices refer to them by slot.
int PhysicsSystem::Impl::NewColliderSlot() {
    if (!freeColliders.empty()) {
        int s = freeColliders.back();
        freeColliders.pop_back();
        return s;
    }
    colliders.push_back(nullptr);
    return int(colliders.size()) - 1;
}

int PhysicsSystem::Impl::NewBodySlot() {
    if (!freeBodies.empty()) {
        int s = freeBodies.back();
        freeBodies.pop_back();
        return s;
    }
    bodies.push_back(nullptr);
    return int(bodies.size()) - 1;
}

// The first enable creates the record, and later ones find it again through slot_, since disabling
// keeps it. A second enable in a row changes nothing, which keeps enabledColliders exact.
void PhysicsSystem::Impl::EnableCollider(Collider* c) {
    hotValid = false;
    if (c->slot_ < 0) {
        int s = NewColliderSlot();
        colliders[s] = std::make_unique<ColliderRec>();
        ColliderRec& r = *colliders[s];
        r.live = true;
        r.col = c;
        r.go = c->gameObject();
        c->slot_ = s;
    }
    ColliderRec& r = *colliders[c->slot_];
    if (r.enabled) return;
    dirty = true;
    r.enabled = true;
    r.moving = false;
    // SyncCollider compares this with the current step count, so that placing a freshly enabled
    // collider does not count as its first move.
    r.enabledAtStep = steps;
    ++enabledColliders;
    Place(c->slot_);
}

// The collider leaves the simulation, but its record, slot and touching pairs stay. ForgetCollider
// is what drops those.
void PhysicsSystem::Impl::DisableCollider(Collider* c) {
    if (c->slot_ < 0) return;
    ColliderRec& r = *colliders[c->slot_];
    if (!r.enabled) return;
    dirty = true;
    r.enabled = false;
    --enabledColliders;
    Place(c->slot_);
}

// Place must run while the record is still whole, because it takes the collider out of its body's
// solids or out of the world. The pairs go before the slot is freed, or the next collider given
// this slot would inherit them.
void PhysicsSystem::Impl::ForgetCollider(int slot) {
    hotValid = false;
    dirty = true;
    ColliderRec& r = *colliders[slot];
    if (r.enabled) {
        r.enabled = false;
        --enabledColliders;
    }
    Place(slot);
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [slot](const Pair& p) { return p.a == slot || p.b == slot; }),
                pairs.end());
    r.col->slot_ = -1;
    colliders[slot].reset();
    freeColliders.push_back(slot);
}

// Only the record is made here. The Bullet body is built by RebuildBody at the next sync, and
// structureDirty makes that sync place the enabled colliders again, so those on this object or
// below it can find their new body.
void PhysicsSystem::Impl::EnableBody(Rigidbody* rb) {
    hotValid = false;
    if (rb->slot_ >= 0) return;
    int s = NewBodySlot();
    bodies[s] = std::make_unique<BodyRec>();
    BodyRec& b = *bodies[s];
    b.live = true;
    b.rb = rb;
    b.go = rb->gameObject();
    rb->slot_ = s;
    ++liveBodies;
    dirty = true;
    structureDirty = true;
    ++listenerEpoch;
}

void PhysicsSystem::Impl::RemoveBody(Rigidbody* rb) {
    hotValid = false;
    int s = rb->slot_;
    if (s < 0) return;
    BodyRec& b = *bodies[s];
    if (b.body) {
        // The velocities are handed back to the component, where reads find them while no body
        // exists. RebuildBody starts a new dynamic body from them, so switching a body off and on
        // keeps its motion.
        rb->velocity_ = Gl(b.body->getLinearVelocity());
        rb->angularVelocity_ = Gl(b.body->getAngularVelocity());
    }
    if (b.inWorld) world.removeRigidBody(b.body.get());
    // Its colliders fall back to static (or to a body further up) at the next sync.
    for (auto& c : colliders) {
        // The link must be cut now: slot s may go to another body, which these colliders would
        // then seem to belong to already. Standalone ones also leave the world, since their
        // kinematic flag came from this body. Place puts them back.
        if (!c || !c->live || c->body != s) continue;
        if (c->inWorld) {
            world.removeCollisionObject(c->object.get());
            c->inWorld = false;
        }
        c->body = -1;
        c->inCompound = false;
        c->childIndex = -1;
    }
    rb->slot_ = -1;
    bodies[s].reset();
    freeBodies.push_back(s);
    --liveBodies;
    dirty = true;
    structureDirty = true;
    ++listenerEpoch;
}

// The nearest registered body wins, starting with the collider's own object. A Rigidbody that is
// switched off or belongs to another system is passed over and the search goes on upwards. The
// result is -1 when there is none.
int PhysicsSystem::Impl::FindBodyFor(const Collider* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>()) {
            if (rb->system_ == owner && rb->slot_ >= 0) return rb->slot_;
        }
    }
    return -1;
}

// Works out where the collider belongs, takes it out of where it is if that differs, then puts it
// in. Solid colliders with a body go into that body's shape. Triggers, and solids without a body,
// become objects of their own. Disabled colliders go nowhere. Calling it again with nothing
// changed moves nothing.
void PhysicsSystem::Impl::Place(int slot) {
    hotValid = false;
    ColliderRec& r = *colliders[slot];
    Collider* c = r.col;
    int wantBody = r.enabled ? FindBodyFor(c) : -1;
    bool wantTrigger = c->isTrigger();
    bool wantCompound = r.enabled && !wantTrigger && wantBody >= 0;
    bool wantStandalone = r.enabled && !wantCompound;

    // r.body still names the old body here, which is why the new one is stored only after both
    // removals.
    if (r.inCompound && (!wantCompound || wantBody != r.body)) {
        BodyRec& old = *bodies[r.body];
        old.solids.erase(std::remove(old.solids.begin(), old.solids.end(), slot), old.solids.end());
        // The Bullet shape itself is not touched. It disagrees with solids until RebuildBody runs,
        // so this mark must not be lost.
        old.shapeDirty = true;
        r.inCompound = false;
        r.childIndex = -1;
    }
    // AddStandalone sets the flags from the body and the trigger state. An object that stays
    // standalone, such as a static trigger whose parent gains a body, must therefore leave the
    // world and be added again.
    bool motionChanged = wantBody != r.body || wantTrigger != r.trigger;
    if (r.inWorld && (!wantStandalone || motionChanged)) {
        world.removeCollisionObject(r.object.get());
        r.inWorld = false;
    }
    if (motionChanged) ++listenerEpoch;
    r.body = wantBody;
    r.trigger = wantTrigger;
    if (!r.enabled) return;
    EnsureShape(r);
    if (wantCompound && !r.inCompound) {
        bodies[wantBody]->solids.push_back(slot);
        bodies[wantBody]->shapeDirty = true;
        r.inCompound = true;
        // RebuildBody will read the current pose anyway, so the move up to now counts as seen.
        r.stamp = r.go->transform()->changeStamp();
    }
    if (wantStandalone && !r.inWorld) AddStandalone(slot);
}

// Describe is asked even when the version is unchanged, so a size that changed without a new
// version is caught too. When the shape is kept, the description is still stored, because it may
// carry a new centre.
void PhysicsSystem::Impl::EnsureShape(ColliderRec& r) {
    Collider::ShapeDesc d = r.col->Describe();
    if (r.shape && r.shapeVersion == r.col->shapeVersion() && SameShape(d, r.desc)) {
        r.desc = d;
        return;
    }
    r.desc = d;
    r.shapeVersion = r.col->shapeVersion();
    r.shape = MakeShape(d);
    if (r.object) {
        r.object->setCollisionShape(r.shape.get());
        if (r.inWorld) world.updateSingleAabb(r.object.get());
    }
    // The body's compound still holds the old shape, which is gone now: it must be rebuilt
    // before the next step, whoever asked for the new shape.
    if (r.inCompound && r.body >= 0 && bodies[size_t(r.body)]) bodies[size_t(r.body)]->shapeDirty = true;
}

// Expects a finished shape and an object that is not in the world. The Bullet object is made once
// and reused, while shape, pose and flags are set afresh each time.
void PhysicsSystem::Impl::AddStandalone(int slot) {
    ColliderRec& r = *colliders[slot];
    if (!r.object) {
        r.object = std::make_unique<btCollisionObject>();
        // These indices lead from a Bullet object back to its record: the slot, the kind that
        // tells colliders from bodies, and the collider slot itself.
        r.object->setUserIndex(slot);
        r.object->setUserIndex2(kKindCollider);
        r.object->setUserIndex3(slot);
    }
    r.object->setCollisionShape(r.shape.get());
    r.object->setWorldTransform(ColliderPose(r.col, r.desc));
    int flags = r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    // Static means no body above it and no move seen so far. A trigger carried by a body is
    // kinematic from the start.
    bool still = r.body < 0 && !r.moving;
    flags |= still ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    r.object->setCollisionFlags(flags);
    // A static object never wakes anything by itself; a moving one must always be looked at.
    r.object->forceActivationState(still ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    // Group and mask of -1 have every bit set, so Bullet's own group test turns no pair away.
    world.addCollisionObject(r.object.get(), -1, -1);
    // With the contact margin, as every later refresh makes them.
    world.updateSingleAabb(r.object.get());
    r.inWorld = true;
    r.stamp = r.go->transform()->changeStamp();
}

// Mass and the kinematic switch are only marked for RebuildBody, as they need new inertia and
// flags. Damping, constraints and gravity take effect here. Without a Bullet body only the version
// is noted, and RebuildBody calls this again once it has one.
void PhysicsSystem::Impl::ApplySettings(BodyRec& b) {
    Rigidbody* rb = b.rb;
    b.settingsVersion = rb->settingsVersion_;
    if (!b.body) return;
    if (rb->isKinematic_ != b.kinematic) b.shapeDirty = true;
    if (!b.kinematic && rb->mass_ != b.mass) b.shapeDirty = true;
    btRigidBody* body = b.body.get();
    // Bullet multiplies velocity by (1 - damping) to the power of dt, so this form yields
    // exp(-drag * dt) whatever the step. Drag 1 gives damping 0.632, and a step of 0.02 s keeps
    // about 98% of the speed.
    float lin = Mathf::Clamp01(1.0f - std::exp(-std::max(rb->drag_, 0.0f)));
    float ang = Mathf::Clamp01(1.0f - std::exp(-std::max(rb->angularDrag_, 0.0f)));
    body->setDamping(lin, ang);
    RigidbodyConstraints k = rb->constraints_;
    auto axis = [k](RigidbodyConstraints f) { return HasAny(k, f) ? 0.0f : 1.0f; };
    btVector3 lf(axis(RigidbodyConstraints::FreezePositionX), axis(RigidbodyConstraints::FreezePositionY),
                 axis(RigidbodyConstraints::FreezePositionZ));
    btVector3 af(axis(RigidbodyConstraints::FreezeRotationX), axis(RigidbodyConstraints::FreezeRotationY),
                 axis(RigidbodyConstraints::FreezeRotationZ));
    // Acting only on a difference lets a sleeping body sleep through unrelated changes. Velocity
    // along a newly frozen axis is removed at once: (3, 2, 0) with X frozen becomes (0, 2, 0).
    if (lf != body->getLinearFactor() || af != body->getAngularFactor()) {
        body->setLinearFactor(lf);
        body->setAngularFactor(af);
        body->setLinearVelocity(body->getLinearVelocity() * lf);
        body->setAngularVelocity(body->getAngularVelocity() * af);
        if (!b.kinematic) body->activate(true);
    }
    // Without this flag Bullet would overwrite the body's gravity with the world's when the body
    // is added, and useGravity_ would have no effect.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    btVector3 g = rb->useGravity_ ? Bt(Physics::gravity) : btVector3(0, 0, 0);
    if (g != body->getGravity()) {
        body->setGravity(g);
        if (!b.kinematic) body->activate(true);
    }
}

// Builds the Bullet body anew from the record's solids and the component's settings. The
// btRigidBody object itself is kept across rebuilds, so pointers to it and a dynamic body's
// velocity survive.
void PhysicsSystem::Impl::RebuildBody(int slot) {
    hotValid = false;
    BodyRec& b = *bodies[slot];
    Rigidbody* rb = b.rb;
    if (b.inWorld) {
        // The body must be out of the world while its shape, mass and flags change, because Bullet
        // reads them when a body is added. The old compound is also freed below.
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    const Transform* bt = b.go->transform();
    btTransform bodyPose = PoseOf(bt);
    btCollisionShape* shape = &b.empty;
    b.compound.reset();
    // A single solid on the body's own object with no offset shares the body's frame, so its shape
    // serves directly without a compound around it.
    if (b.solids.size() == 1 && colliders[b.solids[0]]->go == b.go && colliders[b.solids[0]]->desc.center == Vec3(0.0f)) {
        ColliderRec& c = *colliders[b.solids[0]];
        c.childIndex = -1;
        shape = c.shape.get();
    } else if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(false, int(b.solids.size()));
        btTransform inv = bodyPose.inverse();
        for (size_t i = 0; i < b.solids.size(); ++i) {
            ColliderRec& c = *colliders[b.solids[i]];
            // Child i of the compound is solids[i]. UpdateChildPoses relies on this order, and
            // Place marks the body for a rebuild whenever the list changes.
            c.childIndex = int(i);
            // Child poses are relative to the body: with no rotation, a body at x = 10 and a
            // collider at x = 12 give a child at x = 2. The compound does not own the shapes, the
            // collider records do.
            b.compound->addChildShape(inv * ColliderPose(c.col, c.desc), c.shape.get());
        }
        shape = b.compound.get();
    }
    b.kinematic = rb->isKinematic_;
    // The raw mass is remembered, not the clamped one. Otherwise a component mass of 0 would
    // differ from the record each time ApplySettings compares them.
    b.mass = rb->mass_;
    float mass = b.kinematic ? 0.0f : std::max(rb->mass_, 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        // With no solids there is no volume to compute inertia from, so a stand-alone value is
        // used: mass 2 gives 0.2 on each axis. Bullet treats zero inertia as infinite, and the
        // body could not be turned.
        if (shape == &b.empty) inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else shape->calculateLocalInertia(mass, inertia);
    }
    bool fresh = !b.body;
    if (fresh) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserIndex(slot);
        b.body->setUserIndex2(kKindBody);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
    }
    btRigidBody* body = b.body.get();
    body->setUserIndex3(b.compound || b.solids.empty() ? -1 : b.solids[0]);
    // Bullet marks a body with mass 0 as static, so that flag has to be cleared before a kinematic
    // body gets its own.
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    body->setWorldTransform(bodyPose);
    // Bullet measures a kinematic body's velocity from this pose to the world pose, so setting
    // both keeps a rebuild from looking like a movement.
    body->setInterpolationWorldTransform(bodyPose);
    body->updateInertiaTensor();
    if (b.kinematic) {
        body->forceActivationState(DISABLE_DEACTIVATION);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
        // A body that already existed keeps the velocity Bullet holds. Only a new one takes the
        // component's stored values.
        if (fresh) {
            body->setLinearVelocity(Bt(rb->velocity_));
            body->setAngularVelocity(Bt(rb->angularVelocity_));
        }
    }
    body->setInterpolationLinearVelocity(body->getLinearVelocity());
    body->setInterpolationAngularVelocity(body->getAngularVelocity());
    b.settingsVersion = 0;
    // Must come before the body is added, so that the flag against world gravity is already set by
    // then.
    ApplySettings(b);
    b.shapeDirty = false;
    b.childPoseDirty = false;
    world.addRigidBody(body, -1, -1);
    world.updateSingleAabb(body);
    b.inWorld = true;
    b.stamp = bt->changeStamp();
}

// Follows colliders on child objects that moved relative to the body. Mass and inertia stay as
// they are, which is why changed shapes and centres go through RebuildBody instead.
void PhysicsSystem::Impl::UpdateChildPoses(BodyRec& b) {
    b.childPoseDirty = false;
    if (!b.compound) return;
    btTransform inv = PoseOf(b.go->transform()).inverse();
    for (size_t i = 0; i < b.solids.size(); ++i) {
        ColliderRec& c = *colliders[b.solids[i]];
        btTransform local = inv * ColliderPose(c.col, c.desc);
        const btTransform& now = b.compound->getChildTransform(int(i));
        // When body and children move together the relative pose stays the same and the child is
        // skipped. Passing false puts off the bounds, which are recalculated once after the loop.
        if (!(now.getOrigin() - local.getOrigin()).fuzzyZero() || now.getRotation() != local.getRotation())
            b.compound->updateChildTransform(int(i), local, false);
    }
    b.compound->recalculateLocalAabb();
}

// The order matters: placing and requested moves come first, then colliders, then bodies.
// Colliders set shapeDirty and childPoseDirty, and the body loop acts on them in the same pass.
void PhysicsSystem::Impl::Sync() {
    // Queries sync too; most of them find nothing moved since the last one.
    if (!dirty && !structureDirty && Transform::latestChangeStamp() == syncedStamp && Physics::gravity == appliedGravity)
        return;
    if (dirty || structureDirty) changed = true;
    dirty = false;
    if (Physics::gravity != appliedGravity) {
        changed = true;
        appliedGravity = Physics::gravity;
        world.setGravity(Bt(appliedGravity));
        for (auto& b : bodies) {
            // Gravity is set per body in ApplySettings, so zeroing the version makes the body loop
            // below apply it again. This relies on component versions not being 0.
            if (b && b->live) b->settingsVersion = 0;
        }
    }
    if (structureDirty) {
        structureDirty = false;
        for (size_t i = 0; i < colliders.size(); ++i) {
            if (colliders[i] && colliders[i]->enabled) Place(int(i));
        }
    }
    for (auto& bp : bodies) {
        if (!bp || !bp->live) continue;
        Rigidbody* rb = bp->rb;
        // Requested moves go through the transform, so the loops below pick them up like any other
        // move, child colliders included.
        if (rb->hasMovePosition_) {
            changed = true;
            rb->hasMovePosition_ = false;
            bp->go->transform()->SetPosition(rb->movePosition_);
        }
        if (rb->hasMoveRotation_) {
            changed = true;
            rb->hasMoveRotation_ = false;
            bp->go->transform()->SetRotation(rb->moveRotation_);
        }
    }
    size_t riding = 0;
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderRec* r = colliders[i].get();
        if (!r || !r->enabled) continue;
        SyncCollider(int(i));
        if (r->inWorld && r->body >= 0) ++riding;
    }
    riders = riding;
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyRec* b = bodies[i].get();
        if (!b || !b->live) continue;
        // Settings come before the rebuild check, because ApplySettings may itself ask for a
        // rebuild.
        if (b->settingsVersion != b->rb->settingsVersion_) {
            changed = true;
            ApplySettings(*b);
        }
        if (b->shapeDirty || !b->body) {
            changed = true;
            RebuildBody(int(i));
            continue;
        }
        uint64_t st = b->go->transform()->changeStamp();
        if (st != b->stamp) {
            changed = true;
            btTransform pose = PoseOf(b->go->transform());
            btRigidBody* body = b->body.get();
            // Bullet derives a kinematic body's velocity from its last two poses.
            body->setWorldTransform(pose);
            if (!b->kinematic) {
                // A dynamic body moved by the game is teleported, with both poses set. It is also
                // woken, as it may have been asleep on something that is no longer beneath it.
                body->setInterpolationWorldTransform(pose);
                body->activate(true);
                b->wasActive = true;
            }
            world.updateSingleAabb(body);
            b->stamp = st;
        }
        if (b->childPoseDirty) {
            changed = true;
            UpdateChildPoses(*b);
            world.updateSingleAabb(b->body.get());
        }
    }
    // Read at the end, so the transform changes made by this sync itself do not trigger another
    // one.
    syncedStamp = Transform::latestChangeStamp();
}

void PhysicsSystem::Impl::SyncCollider(int slot) {
    ColliderRec* r = colliders[size_t(slot)].get();
    uint64_t st = r->go->transform()->changeStamp();
    bool moved = st != r->stamp;
    if (!moved && r->shapeVersion == r->col->shapeVersion()) return;
    changed = true;
    // A changed stamp can also mean a new parent, so the body is looked up again. Place then
    // registers the collider with its new shape and pose, which is why the old description is
    // copied only afterwards.
    if (moved && FindBodyFor(r->col) != r->body) Place(slot);
    Collider::ShapeDesc before = r->desc;
    uint32_t version = r->shapeVersion;
    EnsureShape(*r);
    bool reshaped = version != r->shapeVersion;
    if (r->inCompound) {
        BodyRec& b = *bodies[r->body];
        // A new shape or centre needs a full rebuild. A collider on the body's own object moves
        // exactly with it, so only those on other objects need their child pose refreshed.
        if (reshaped || !(before.center == r->desc.center)) b.shapeDirty = true;
        else if (r->go != b.go) b.childPoseDirty = true;
        r->stamp = st;
    } else if (r->inWorld) {
        // A collider enabled at step count 10 and moved while the count is still 10 stays static
        // and merely gets its new pose. Moved at 11, it becomes kinematic and stays so until it is
        // disabled and enabled again.
        if (moved && r->body < 0 && !r->moving && r->enabledAtStep != steps) {
            // First move of a static collider: from now on it is looked at as a mover.
            r->moving = true;
            world.removeCollisionObject(r->object.get());
            r->inWorld = false;
            AddStandalone(slot);
        } else if (reshaped) {
            world.removeCollisionObject(r->object.get());
            r->inWorld = false;
            AddStandalone(slot);
        } else {
            r->object->setWorldTransform(ColliderPose(r->col, r->desc));
            world.updateSingleAabb(r->object.get());
        }
        r->stamp = st;
    }
}

// Returns a body with its shape and settings built, syncing first if a rebuild or a new placement
// is pending. Moved transforms alone do not cause a sync here. The result is null for a component
// that is not registered.
btRigidBody* PhysicsSystem::Impl::LiveBody(const Rigidbody* rb) {
    if (rb->slot_ < 0) return nullptr;
    if (!bodies[rb->slot_]->body || bodies[rb->slot_]->shapeDirty || structureDirty) Sync();
    if (rb->slot_ < 0) return nullptr;
    return bodies[rb->slot_]->body.get();
}

}  // namespace engine
