/*
 * Mirrors the engine's colliders and rigidbodies into a Bullet world, steps it and turns its
 * contacts into enter, stay and exit callbacks. Solid colliders under a body become parts of that
 * body's shape; triggers and colliders without a body get collision objects of their own. A step
 * syncs changes into Bullet, simulates, writes moved bodies back, compares the touching pairs with
 * the last step's and delivers the events. Queries run the same sync first. Records live in slots
 * whose index is kept in the component and in the Bullet object, so either side leads to the
 * other.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Collision.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Head of a chain of systems: a new system remembers the one before it in previous_ and puts that
// back if it is still current when destroyed.
PhysicsSystem* g_current = nullptr;

// Resting solid contacts hover a hair apart between steps; counting them as touching keeps a
// box on the floor from flickering between exit and enter. Triggers need a real overlap.
constexpr float kSolidContactSlop = 0.01f;
constexpr float kTriggerContactSlop = 0.0f;

// Kinds of simulation object, for telling the broadphase which pairs matter.
enum class Motion : uint8_t { Static, Moving, Kinematic, Dynamic };

// Stored in a Bullet object's second user index to say what the first one means: a slot in
// colliders or a slot in bodies. The third holds the collider slot when it is known without a
// child index, else -1.
constexpr int kKindCollider = 0;
constexpr int kKindBody = 1;

inline btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 Gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// The glm constructor used here takes w first, while Bullet's takes it last; mixing them up would
// turn each written-back pose into another rotation.
inline Quat Gl(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

btTransform PoseOf(const Transform* t) { return btTransform(Bt(t->rotation()), Bt(t->position())); }

// Where a collider's shape sits in the world: its object's pose, moved by the scaled centre.
btTransform ColliderPose(const Collider* c, const Collider::ShapeDesc& d) {
    const Transform* t = c->transform();
    return btTransform(Bt(t->rotation()), Bt(t->TransformPoint(d.center)));
}

bool SameShape(const Collider::ShapeDesc& a, const Collider::ShapeDesc& b) {
    return a.type == b.type && a.halfExtents == b.halfExtents && a.axis == b.axis;
}

// Radii and box half extents are held at 1e-4 or more, so an object scaled to zero still gets a
// shape with some volume. The caller owns the result; Bullet objects and compounds keep plain
// pointers to it.
std::unique_ptr<btCollisionShape> MakeShape(const Collider::ShapeDesc& d) {
    const float tiny = 1e-4f;
    switch (d.type) {
        case Collider::ShapeType::Sphere:
            return std::make_unique<btSphereShape>(std::max(d.halfExtents.x, tiny));
        case Collider::ShapeType::Capsule: {
            // Bullet's capsule height runs between the centres of the two caps, which is the
            // cylinder part, hence twice the half height: radius 0.5 and y 0.5 make h 1 and a
            // total length of 2.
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
            // Bullet's default margin is 0.04, and the limit joins it smoothly: at a half extent
            // of 0.2 the formula would give 0.04 as well, at 0.05 it gives 0.01. The lower bound
            // keeps the margin above zero for the thinnest boxes.
            if (smallest < 0.2f) box->setMargin(std::max(smallest * 0.2f, tiny * 0.5f));
            return box;
        }
    }
}

// Bullet keeps contact manifolds and pair algorithms in pools it sets up front, 4096 of each
// by default: writing their free lists takes about 2 ms of a 40 ms start-up. A level has at
// most some 60 overlapping pairs and the busiest benchmark 400; past the pool Bullet
// allocates each further one, so a larger scene still works, a little slower to make pairs.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

}  // namespace

// ============================================================================ the world

struct PhysicsSystem::Impl {
    // One record per registered collider. It owns the shape and, for a standalone collider, the
    // Bullet object; inCompound and inWorld are never both true, since a solid on a body lives in
    // the body's shape. The record outlives a disable, so a later enable reuses the slot.
    struct ColliderRec {
        bool live = false;
        Collider* col = nullptr;
        GameObject* go = nullptr;
        bool enabled = false;     // active and enabled: takes part in the world
        bool trigger = false;     // as placed
        bool moving = false;      // a static collider the game has moved
        int body = -1;            // attached body slot
        bool inCompound = false;  // one of the body's solid shapes
        int childIndex = -1;      // in the body's compound; -1 when the body uses the shape directly
        std::unique_ptr<btCollisionShape> shape;
        Collider::ShapeDesc desc;
        uint32_t shapeVersion = 0;
        std::unique_ptr<btCollisionObject> object;  // standalone: static colliders and triggers
        bool inWorld = false;
        uint64_t stamp = 0;
        uint64_t enabledAtStep = 0;
        // Whether anyone listens on this side (behaviours on the object or its body's object).
        uint64_t listenerEpoch = 0;
        size_t listenerCounts = 0;
        bool hasListener = false;
        std::vector<Ref<Behaviour>> receivers;
    };

    // One record per registered rigidbody. The Bullet body may be absent until the first sync
    // builds it, and shapeDirty asks for a rebuild that replaces shape, mass and flags together.
    struct BodyRec {
        bool live = false;
        Rigidbody* rb = nullptr;
        GameObject* go = nullptr;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btCompoundShape> compound;
        btEmptyShape empty;
        // Collider slots in child order: position i here is child i of the compound, which is how
        // a Bullet child index leads back to a collider. A change to the list therefore needs
        // shapeDirty.
        std::vector<int> solids;
        bool shapeDirty = true;
        bool childPoseDirty = false;
        bool inWorld = false;
        bool kinematic = false;
        bool wasActive = true;
        float mass = 0.0f;
        uint32_t settingsVersion = 0;
        uint64_t stamp = 0;
    };

    // Two touching colliders. The key orders pairs by a, then b, and both pair lists are sorted by
    // it before use, which the merge in Diff and the binary search in MarkTold rely on.
    struct Pair {
        uint64_t key = 0;
        int a = -1, b = -1;  // collider slots, a < b
        bool trigger = false;
        uint8_t told = 0;  // bit 0: side a has heard of this pair, bit 1: side b
        bool listened = false;  // either side has behaviours
        float depth = 0.0f;
        Vec3 point{0.0f};
        Vec3 normal{0.0f, 1.0f, 0.0f};  // toward a
    };

    enum class EventType : uint8_t { Enter, Stay, Exit };
    struct Event {
        EventType type;
        bool trigger;
        uint8_t told;  // exits: the sides that heard the pair begin
        // The sides that had behaviours when the event was queued: a side without any is
        // not looked at (one added during the step's delivery hears from the next step on).
        uint8_t listen;
        uint64_t key;
        Ref<Collider> a, b;
        Vec3 point, normal;  // normal toward a
    };

    // Bullet asks when it is about to create a broadphase pair, not on every step, so a collider
    // whose motion class or trigger state changes has to be taken out and added again to be judged
    // anew.
    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->PairWanted(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                    static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    PhysicsSystem* owner;
    // Declared in the order the world needs them: it keeps pointers to the configuration,
    // dispatcher, broadphase and solver, and members are destroyed in reverse, so the world goes
    // before the parts it uses.
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;

    // Records are held through pointers so that references to them stay valid while the vector
    // grows. A freed slot holds null until it is reused, so loops over the vectors test for that.
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<int> freeColliders;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<int> freeBodies;
    size_t enabledColliders = 0, liveBodies = 0;

    std::vector<Pair> pairs, found;
    // Per collider slot, for the contact sweep: bit 0 trigger, bit 1 on a dynamic body,
    // bit 2 someone listens (checked once per step).
    std::vector<uint8_t> hot;
    std::vector<Event> events;
    std::vector<Event> delivery;  // the list being delivered keeps its room for the next step
    bool structureDirty = false;
    bool dirty = true;            // a component changed since the last sync
    // Something in the simulation changed since the last contact sweep (a collider or body
    // placed, moved, reshaped or re-set, a body woken or put to sleep by hand).
    bool changed = true;
    bool anyAwake = true;         // a dynamic body was awake after the last step
    uint64_t syncedStamp = 0;     // the newest transform stamp the last sync saw
    bool delivering = false;
    uint64_t steps = 0;
    uint64_t listenerEpoch = 1;
    Vec3 appliedGravity{0.0f, -9.81f, 0.0f};

    explicit Impl(PhysicsSystem* o) : owner(o) {
        filter.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Bullet would refresh every object's bounds each step, sleeping or static: ours are
        // refreshed where they move (Sync), where Bullet moves them (awake bodies) and where
        // a body falls asleep (WriteBack).
        world.setForceUpdateAllAabbs(false);
        world.setGravity(Bt(Physics::gravity));
        appliedGravity = Physics::gravity;
    }

    ~Impl() {
        // The Bullet world still points at every object: take them out before they go.
        for (auto& b : bodies) {
            if (b && b->live && b->inWorld) world.removeRigidBody(b->body.get());
        }
        for (auto& c : colliders) {
            if (c && c->live && c->inWorld) world.removeCollisionObject(c->object.get());
        }
    }

    // ------------------------------------------------------------ classification

    struct Side {
        int owner = -1;
        Motion motion = Motion::Static;
        bool trigger = false;
        bool solid = true;
    };

    // Reduces a Bullet object to what pair filtering needs. A trigger attached to a body takes the
    // body's motion class, although it is a separate object in the world.
    Side Classify(const btCollisionObject* o) const {
        Side s;
        int idx = o->getUserIndex();
        if (o->getUserIndex2() == kKindBody) {
            const BodyRec& b = *bodies[idx];
            s.owner = idx;
            s.motion = b.kinematic ? Motion::Kinematic : Motion::Dynamic;
            s.solid = !b.solids.empty();
            return s;
        }
        const ColliderRec& c = *colliders[idx];
        s.trigger = c.trigger;
        if (c.body >= 0) {
            s.owner = c.body;
            s.motion = bodies[c.body]->kinematic ? Motion::Kinematic : Motion::Dynamic;
        } else {
            s.motion = c.moving ? Motion::Moving : Motion::Static;
        }
        return s;
    }

    // Decides which pairs Bullet may track. A static trigger and a kinematic body with solids are
    // tracked, a kinematic solid and a static wall are not, and a static wall against a dynamic
    // crate is.
    bool PairWanted(const btCollisionObject* o0, const btCollisionObject* o1) const {
        Side a = Classify(o0), b = Classify(o1);
        if (!a.solid || !b.solid) return false;
        if (a.owner >= 0 && a.owner == b.owner) return false;
        // This comes before the trigger test, so a static trigger over a static collider makes no
        // pair until one of them has moved and been added again as a mover.
        if (a.motion == Motion::Static && b.motion == Motion::Static) return false;
        if (a.trigger || b.trigger) return true;
        return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic;
    }

    // The collider behind a simulation object; `index` picks a compound child.
    int ColliderAt(const btCollisionObject* o, int index) const {
        // Standalone colliders and bodies with one plain shape name their collider directly.
        int direct = o->getUserIndex3();
        if (direct >= 0) return direct;
        int idx = o->getUserIndex();
        if (o->getUserIndex2() == kKindCollider) return idx;
        const BodyRec& b = *bodies[idx];
        if (b.solids.empty()) return -1;
        if (!b.compound) return b.solids[0];
        if (index >= 0 && index < int(b.solids.size())) return b.solids[index];
        return b.solids.size() == 1 ? b.solids[0] : -1;
    }

    bool IsDynamic(int colliderSlot) const {
        int b = colliders[colliderSlot]->body;
        return b >= 0 && !bodies[b]->kinematic;
    }

    void RefreshHot() {
        // Sized to the slots of this moment and read through slot numbers later in the same step.
        // A dynamic solid with a listener gets 2 | 4 = 6; a trigger on no body and without a
        // listener gets 1.
        hot.assign(colliders.size(), 0);
        for (size_t i = 0; i < colliders.size(); ++i) {
            const ColliderRec* c = colliders[i].get();
            if (!c) continue;
            hot[i] = uint8_t((c->trigger ? 1 : 0) | (IsDynamic(int(i)) ? 2 : 0) | (HasListener(int(i)) ? 4 : 0));
        }
    }

    // ------------------------------------------------------------ registration

    int NewColliderSlot() {
        if (!freeColliders.empty()) {
            int s = freeColliders.back();
            freeColliders.pop_back();
            return s;
        }
        colliders.push_back(nullptr);
        return int(colliders.size()) - 1;
    }

    int NewBodySlot() {
        if (!freeBodies.empty()) {
            int s = freeBodies.back();
            freeBodies.pop_back();
            return s;
        }
        bodies.push_back(nullptr);
        return int(bodies.size()) - 1;
    }

    void EnableCollider(Collider* c) {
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
        r.enabledAtStep = steps;
        ++enabledColliders;
        Place(c->slot_);
    }

    // Keeps the record, the slot and the pairs. Place detaches the collider now, and the next step
    // finds its contacts gone and queues their exits.
    void DisableCollider(Collider* c) {
        if (c->slot_ < 0) return;
        ColliderRec& r = *colliders[c->slot_];
        if (!r.enabled) return;
        dirty = true;
        r.enabled = false;
        --enabledColliders;
        Place(c->slot_);
    }

    // Forgets a collider without telling anyone (its pairs simply stop).
    void ForgetCollider(int slot) {
        // The next sync must run in full: a body that used this collider's shape still points at
        // it after the record is gone, and is rebuilt there before Bullet steps.
        dirty = true;
        ColliderRec& r = *colliders[slot];
        if (r.enabled) {
            r.enabled = false;
            --enabledColliders;
        }
        // With enabled off, Place takes the collider out of its body's list or out of the world;
        // this has to happen while the record and its Bullet object still exist.
        Place(slot);
        // The slot can be handed out again at once, and a pair left behind would then be read as a
        // contact of the newcomer. The removal keeps the sort order.
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [slot](const Pair& p) { return p.a == slot || p.b == slot; }),
                    pairs.end());
        r.col->slot_ = -1;
        colliders[slot].reset();
        freeColliders.push_back(slot);
    }

    void EnableBody(Rigidbody* rb) {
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

    void RemoveBody(Rigidbody* rb) {
        int s = rb->slot_;
        if (s < 0) return;
        BodyRec& b = *bodies[s];
        if (b.body) {
            // Handed back to the component, since the Bullet body goes away; the body built after
            // a later enable starts from these values.
            rb->velocity_ = Gl(b.body->getLinearVelocity());
            rb->angularVelocity_ = Gl(b.body->getAngularVelocity());
        }
        if (b.inWorld) world.removeRigidBody(b.body.get());
        // Its colliders fall back to static (or to a body further up) at the next sync.
        for (auto& c : colliders) {
            if (!c || !c->live || c->body != s) continue;
            // A trigger of this body is a separate object, added with the body's motion class; it
            // is removed now and placed anew by the structure pass of the next sync.
            if (c->inWorld) {
                world.removeCollisionObject(c->object.get());
                c->inWorld = false;
            }
            c->body = -1;
            // Clearing this stops the later Place from reaching into the body slot, which is empty
            // by then or taken by another body.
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

    // Walks up from the collider's own object, so the nearest body wins. A body that is not
    // registered with this system is passed over in favour of one further up; -1 means static.
    int FindBodyFor(const Collider* c) const {
        for (const Transform* t = c->transform(); t; t = t->parent()) {
            if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>()) {
                if (rb->system_ == owner && rb->slot_ >= 0) return rb->slot_;
            }
        }
        return -1;
    }

    // Puts a collider where it belongs now: in its body's compound, standalone in the world,
    // or nowhere when it is off.
    void Place(int slot) {
        ColliderRec& r = *colliders[slot];
        Collider* c = r.col;
        int wantBody = r.enabled ? FindBodyFor(c) : -1;
        bool wantTrigger = c->isTrigger();
        // A solid under a body joins the body's shape; a trigger under a body stays a separate
        // object and follows along, since inside the compound it would push like the other
        // children.
        bool wantCompound = r.enabled && !wantTrigger && wantBody >= 0;
        bool wantStandalone = r.enabled && !wantCompound;

        if (r.inCompound && (!wantCompound || wantBody != r.body)) {
            BodyRec& old = *bodies[r.body];
            old.solids.erase(std::remove(old.solids.begin(), old.solids.end(), slot), old.solids.end());
            // Erasing shifts the child numbers of the solids behind it, so the compound has to be
            // rebuilt rather than patched.
            old.shapeDirty = true;
            r.inCompound = false;
            r.childIndex = -1;
        }
        // The filter judged the existing Bullet pairs by the old body and trigger state; leaving
        // the world and being added again makes it judge them afresh.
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
            r.stamp = r.go->transform()->changeStamp();
        }
        if (wantStandalone && !r.inWorld) AddStandalone(slot);
    }

    void EnsureShape(ColliderRec& r) {
        Collider::ShapeDesc d = r.col->Describe();
        // Two checks are needed: the version rises on a changed setting, while a changed scale
        // leaves it alone and shows up in the description. A unit box scaled from 1 to 2 goes from
        // half extents 0.5 to 1 with the same version.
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

    void AddStandalone(int slot) {
        ColliderRec& r = *colliders[slot];
        if (!r.object) {
            r.object = std::make_unique<btCollisionObject>();
            r.object->setUserIndex(slot);
            r.object->setUserIndex2(kKindCollider);
            r.object->setUserIndex3(slot);
        }
        r.object->setCollisionShape(r.shape.get());
        r.object->setWorldTransform(ColliderPose(r.col, r.desc));
        int flags = r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        // A trigger on a body and a collider the game has moved are added as kinematic, the rest
        // as static. Whoever changes this state has to add the object again.
        bool still = r.body < 0 && !r.moving;
        flags |= still ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
        r.object->setCollisionFlags(flags);
        // A static object never wakes anything by itself; a moving one must always be looked at.
        r.object->forceActivationState(still ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        world.addCollisionObject(r.object.get(), -1, -1);
        // With the contact margin, as every later refresh makes them.
        world.updateSingleAabb(r.object.get());
        r.inWorld = true;
        r.stamp = r.go->transform()->changeStamp();
    }

    // ------------------------------------------------------------ bodies

    void ApplySettings(BodyRec& b) {
        // Copies drag, constraints and gravity to the Bullet body. A change of mass or kinematic
        // state just marks the body for a rebuild, which Sync does in the same pass because it
        // checks shapeDirty after calling this.
        Rigidbody* rb = b.rb;
        b.settingsVersion = rb->settingsVersion_;
        if (!b.body) return;
        if (rb->isKinematic_ != b.kinematic) b.shapeDirty = true;
        if (!b.kinematic && rb->mass_ != b.mass) b.shapeDirty = true;
        btRigidBody* body = b.body.get();
        // Bullet scales velocity by (1 - damping) to the power of the time step, so this choice
        // gives exp(-drag * dt). Drag 1 makes damping about 0.632, leaving about 0.368 of the
        // speed after one second.
        float lin = Mathf::Clamp01(1.0f - std::exp(-std::max(rb->drag_, 0.0f)));
        float ang = Mathf::Clamp01(1.0f - std::exp(-std::max(rb->angularDrag_, 0.0f)));
        body->setDamping(lin, ang);
        RigidbodyConstraints k = rb->constraints_;
        auto axis = [k](RigidbodyConstraints f) { return HasAny(k, f) ? 0.0f : 1.0f; };
        btVector3 lf(axis(RigidbodyConstraints::FreezePositionX), axis(RigidbodyConstraints::FreezePositionY),
                     axis(RigidbodyConstraints::FreezePositionZ));
        btVector3 af(axis(RigidbodyConstraints::FreezeRotationX), axis(RigidbodyConstraints::FreezeRotationY),
                     axis(RigidbodyConstraints::FreezeRotationZ));
        if (lf != body->getLinearFactor() || af != body->getAngularFactor()) {
            body->setLinearFactor(lf);
            body->setAngularFactor(af);
            // Velocity along a newly frozen axis is dropped at once: (3, 1, 0) with Y frozen has
            // factor (1, 0, 1) and becomes (3, 0, 0).
            body->setLinearVelocity(body->getLinearVelocity() * lf);
            body->setAngularVelocity(body->getAngularVelocity() * af);
            if (!b.kinematic) body->activate(true);
        }
        // Keeps the world from writing its own gravity into the body, which would undo useGravity_
        // being off.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        btVector3 g = rb->useGravity_ ? Bt(Physics::gravity) : btVector3(0, 0, 0);
        if (g != body->getGravity()) {
            body->setGravity(g);
            if (!b.kinematic) body->activate(true);
        }
    }

    void RebuildBody(int slot) {
        BodyRec& b = *bodies[slot];
        Rigidbody* rb = b.rb;
        if (b.inWorld) {
            // The world files a body by its flags and asks the filter about its pairs, so a body
            // whose shape or kind changes is taken out first and added again at the end.
            world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        const Transform* bt = b.go->transform();
        btTransform bodyPose = PoseOf(bt);
        btCollisionShape* shape = &b.empty;
        b.compound.reset();
        // A lone solid on the body's own object with no offset shares the body's pose, so its
        // shape serves directly. That spares the compound and lets contacts name the collider
        // without a child index.
        if (b.solids.size() == 1 && colliders[b.solids[0]]->go == b.go && colliders[b.solids[0]]->desc.center == Vec3(0.0f)) {
            ColliderRec& c = *colliders[b.solids[0]];
            c.childIndex = -1;
            shape = c.shape.get();
        } else if (!b.solids.empty()) {
            b.compound = std::make_unique<btCompoundShape>(false, int(b.solids.size()));
            btTransform inv = bodyPose.inverse();
            for (size_t i = 0; i < b.solids.size(); ++i) {
                ColliderRec& c = *colliders[b.solids[i]];
                c.childIndex = int(i);
                // The child's pose is relative to the body: with an unrotated body at (5, 0, 0)
                // and a collider centre at (5, 2, 0) it is (0, 2, 0).
                b.compound->addChildShape(inv * ColliderPose(c.col, c.desc), c.shape.get());
            }
            shape = b.compound.get();
        }
        b.kinematic = rb->isKinematic_;
        b.mass = rb->mass_;
        // Bullet takes mass 0 as immovable, which suits a kinematic body; a dynamic one is kept at
        // 1e-6 or more so that a zero mass does not pin it in place.
        float mass = b.kinematic ? 0.0f : std::max(rb->mass_, 1e-6f);
        btVector3 inertia(0, 0, 0);
        if (!b.kinematic) {
            // An empty shape offers no useful inertia, so a nominal one lets the body turn under
            // torque: mass 2 gives 0.2 about each axis.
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
        // A body with one plain shape can name its collider outright; with a compound or no solids
        // this is -1 and ColliderAt has to work it out.
        body->setUserIndex3(b.compound || b.solids.empty() ? -1 : b.solids[0]);
        // A mass of 0 makes Bullet set the static flag, and the body may have been of the other
        // kind before, so both bits are cleared before the right one is set.
        int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(flags);
        body->setWorldTransform(bodyPose);
        body->setInterpolationWorldTransform(bodyPose);
        body->updateInertiaTensor();
        if (b.kinematic) {
            body->forceActivationState(DISABLE_DEACTIVATION);
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            body->forceActivationState(ACTIVE_TAG);
            body->setDeactivationTime(0);
            // A body that is merely rebuilt keeps the velocity Bullet already holds; the
            // component's copy is older and serves just a newly made body.
            if (fresh) {
                body->setLinearVelocity(Bt(rb->velocity_));
                body->setAngularVelocity(Bt(rb->angularVelocity_));
            }
        }
        body->setInterpolationLinearVelocity(body->getLinearVelocity());
        body->setInterpolationAngularVelocity(body->getAngularVelocity());
        b.settingsVersion = 0;
        // Runs before the body is added, so that the flag against world gravity is already set
        // when the world takes the body in.
        ApplySettings(b);
        b.shapeDirty = false;
        b.childPoseDirty = false;
        world.addRigidBody(body, -1, -1);
        world.updateSingleAabb(body);
        b.inWorld = true;
        b.stamp = bt->changeStamp();
    }

    void UpdateChildPoses(BodyRec& b) {
        b.childPoseDirty = false;
        if (!b.compound) return;
        // Moves the children of an existing compound instead of rebuilding it, for colliders on
        // child objects that shifted against the body. The false argument below postpones the
        // bounds, which are recomputed once after the loop.
        btTransform inv = PoseOf(b.go->transform()).inverse();
        for (size_t i = 0; i < b.solids.size(); ++i) {
            ColliderRec& c = *colliders[b.solids[i]];
            btTransform local = inv * ColliderPose(c.col, c.desc);
            const btTransform& now = b.compound->getChildTransform(int(i));
            if (!(now.getOrigin() - local.getOrigin()).fuzzyZero() || now.getRotation() != local.getRotation())
                b.compound->updateChildTransform(int(i), local, false);
        }
        b.compound->recalculateLocalAabb();
    }

    // ------------------------------------------------------------ sync

    void Sync() {
        // Queries sync too; most of them find nothing moved since the last one.
        if (!dirty && !structureDirty && Transform::latestChangeStamp() == syncedStamp && Physics::gravity == appliedGravity)
            return;
        // Remembered for the next step, since a query may be the one that runs this sync and
        // clears dirty.
        if (dirty || structureDirty) changed = true;
        dirty = false;
        if (Physics::gravity != appliedGravity) {
            changed = true;
            appliedGravity = Physics::gravity;
            world.setGravity(Bt(appliedGravity));
            for (auto& b : bodies) {
                if (b && b->live) b->settingsVersion = 0;
            }
        }
        // Comes before the loops below, so that they see each collider with its current body.
        if (structureDirty) {
            structureDirty = false;
            for (size_t i = 0; i < colliders.size(); ++i) {
                if (colliders[i] && colliders[i]->enabled) Place(int(i));
            }
        }
        // Queued moves go through the transform first; this raises its change stamp, and the
        // collider and body loops below carry the new pose into Bullet.
        for (auto& bp : bodies) {
            if (!bp || !bp->live) continue;
            Rigidbody* rb = bp->rb;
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
        // Colliders come before bodies, because this loop sets shapeDirty and childPoseDirty,
        // which the body loop acts on in the same sync.
        for (size_t i = 0; i < colliders.size(); ++i) {
            ColliderRec* r = colliders[i].get();
            if (!r || !r->enabled) continue;
            uint64_t st = r->go->transform()->changeStamp();
            bool moved = st != r->stamp;
            if (!moved && r->shapeVersion == r->col->shapeVersion()) continue;
            changed = true;
            // The object may have been put under another parent. Place then settles the new home
            // and shape, and the comparison below starts from that state.
            if (moved && FindBodyFor(r->col) != r->body) Place(int(i));
            Collider::ShapeDesc before = r->desc;
            uint32_t version = r->shapeVersion;
            EnsureShape(*r);
            // True for a changed setting. A change of scale alone keeps the version; EnsureShape
            // has then already swapped the shape and marked the body.
            bool reshaped = version != r->shapeVersion;
            if (r->inCompound) {
                // A collider on the body's own object keeps its place within the compound when the
                // body moves; one on a child object may have shifted, so its child pose is
                // compared again.
                BodyRec& b = *bodies[r->body];
                if (reshaped || !(before.center == r->desc.center)) b.shapeDirty = true;
                else if (r->go != b.go) b.childPoseDirty = true;
                r->stamp = st;
            } else if (r->inWorld) {
                // A move in the step window of the enable counts as placement: enabled and moved
                // while the count is 10, the collider stays static and is merely re-posed; moved
                // once the count is 11, it becomes a mover.
                if (moved && r->body < 0 && !r->moving && r->enabledAtStep != steps) {
                    // First move of a static collider: from now on it is looked at as a mover.
                    r->moving = true;
                    world.removeCollisionObject(r->object.get());
                    r->inWorld = false;
                    AddStandalone(int(i));
                } else if (reshaped) {
                    world.removeCollisionObject(r->object.get());
                    r->inWorld = false;
                    AddStandalone(int(i));
                } else {
                    r->object->setWorldTransform(ColliderPose(r->col, r->desc));
                    world.updateSingleAabb(r->object.get());
                }
                r->stamp = st;
            }
        }
        for (size_t i = 0; i < bodies.size(); ++i) {
            BodyRec* b = bodies[i].get();
            if (!b || !b->live) continue;
            // Settings first: they may raise shapeDirty, which the next test picks up.
            if (b->settingsVersion != b->rb->settingsVersion_) {
                changed = true;
                ApplySettings(*b);
            }
            if (b->shapeDirty || !b->body) {
                changed = true;
                RebuildBody(int(i));
                continue;
            }
            // WriteBack stores the stamp of its own writes, so a difference here means that
            // something other than the simulation moved the object. A dynamic body keeps its
            // velocity across such a move.
            uint64_t st = b->go->transform()->changeStamp();
            if (st != b->stamp) {
                changed = true;
                btTransform pose = PoseOf(b->go->transform());
                btRigidBody* body = b->body.get();
                // Bullet derives a kinematic body's velocity from its last two poses.
                body->setWorldTransform(pose);
                if (!b->kinematic) {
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
        // Taken last, because the queued moves above raise stamps themselves; an earlier reading
        // would make the next call run in full again.
        syncedStamp = Transform::latestChangeStamp();
    }

    // Returns whether any dynamic body is still awake.
    bool WriteBack() {
        bool awake = false;
        for (auto& bp : bodies) {
            if (!bp || !bp->live || bp->kinematic || !bp->inWorld) continue;
            btRigidBody* body = bp->body.get();
            // A body that fell asleep in this step still moved in it.
            bool active = body->isActive();
            bool was = bp->wasActive;
            bp->wasActive = active;
            awake = awake || active;
            // Sleeping bodies are left alone, so their transforms get no new stamp from here and
            // Sync can return early in a scene at rest.
            if (!active && !was) continue;
            // Its bounds were taken before it moved in this step, and Bullet refreshes them
            // no more while it sleeps.
            if (!active) world.updateSingleAabb(body);
            const btTransform& t = body->getWorldTransform();
            Transform* tr = bp->go->transform();
            tr->SetPositionAndRotation(Gl(t.getOrigin()), Gl(t.getRotation()));
            // Stores the stamp of this very write, or the next sync would take it for a move by
            // the game and wake the body.
            bp->stamp = tr->changeStamp();
            for (int s : bp->solids) {
                ColliderRec& c = *colliders[s];
                c.stamp = c.go->transform()->changeStamp();
            }
        }
        return awake;
    }

    // When nothing moved or changed in or before this step, Bullet left every manifold as it
    // was, so the touching pairs are the last step's: each one stays. False when that cannot
    // be done (a solid pair gained a listener and needs the contact point the sweep takes).
    bool CarryPairs() {
        RefreshHot();
        events.clear();
        for (Pair& p : pairs) {
            const bool listened = ((hot[size_t(p.a)] | hot[size_t(p.b)]) & 4) != 0;
            // On this early return Gather and Diff start over, and Diff clears the events queued
            // so far. Trigger pairs are exempt because their callbacks carry no contact point.
            if (listened && !p.listened && !p.trigger) return false;
            p.listened = listened;
            Queue(EventType::Stay, p);
        }
        return true;
    }

    // ------------------------------------------------------------ contacts

    static uint64_t KeyOf(int a, int b) { return (uint64_t(uint32_t(a)) << 32) | uint32_t(b); }

    // Turns Bullet's contact manifolds into a sorted list of touching collider pairs, one entry
    // per pair, with the deepest contact standing for the rest.
    void Gather() {
        // Listeners may have come or gone since the last step; everything else is as placed.
        RefreshHot();
        found.clear();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int np = m->getNumContacts();
            if (np == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            int d0 = o0->getUserIndex3(), d1 = o1->getUserIndex3();
            // Both sides name their collider directly, so the whole manifold is one pair. With a
            // compound involved, one manifold can mix contacts of several children, and each point
            // is resolved by itself.
            bool simple = d0 >= 0 && d1 >= 0;
            int c0 = d0, c1 = d1;
            for (int k = 0; k < np; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                if (!simple) {
                    c0 = ColliderAt(o0, pt.m_index0);
                    c1 = ColliderAt(o1, pt.m_index1);
                }
                if (c0 < 0 || c1 < 0 || c0 == c1) continue;
                uint8_t h0 = hot[size_t(c0)], h1 = hot[size_t(c1)];
                bool trig = ((h0 | h1) & 1) != 0;
                const btManifoldPoint* best = &pt;
                if (simple) {
                    // One pair per manifold: its deepest point.
                    for (int q = k + 1; q < np; ++q) {
                        if (m->getContactPoint(q).getDistance() < best->getDistance()) best = &m->getContactPoint(q);
                    }
                }
                float depth = best->getDistance();
                // Depth is a signed distance, and smaller is deeper. For a simple pair this was
                // the deepest point, so the rest cannot pass and the manifold is done; for a
                // compound the next point may concern another child.
                if (depth > (trig ? kTriggerContactSlop : kSolidContactSlop)) {
                    if (simple) break;
                    continue;
                }
                if (!trig && !((h0 | h1) & 2)) {
                    if (simple) break;
                    continue;
                }
                Pair p;
                p.trigger = trig;
                p.depth = depth;
                if (c0 < c1) p.a = c0, p.b = c1;
                else p.a = c1, p.b = c0;
                // Slots 1 and 2 give (1 << 32) | 2 = 4294967298, so sorting by key sorts by a and
                // then by b.
                p.key = KeyOf(p.a, p.b);
                p.listened = ((h0 | h1) & 4) != 0;
                // Where and which way only matter to collisions someone hears about.
                if (p.listened && !trig) {
                    p.point = Gl((best->getPositionWorldOnA() + best->getPositionWorldOnB()) * 0.5f);
                    Vec3 towardFirst = Gl(best->m_normalWorldOnB);
                    // Bullet's normal on B points toward A, the first body. Pair wants it toward
                    // a, the lower slot, so it is turned round when the first body has the higher
                    // slot.
                    p.normal = c0 < c1 ? towardFirst : -towardFirst;
                }
                found.push_back(p);
                if (simple) break;
            }
        }
        // Sorting equal keys by depth puts the deepest contact first, and unique keeps the first:
        // of -0.02 and 0.005 for one pair the -0.02 stays.
        std::sort(found.begin(), found.end(), [](const Pair& x, const Pair& y) {
            return x.key < y.key || (x.key == y.key && x.depth < y.depth);
        });
        found.erase(std::unique(found.begin(), found.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                    found.end());
    }

    // Whether anyone listens on this side; refreshes the list of behaviours to call.
    bool HasListener(int slot) {
        ColliderRec& c = *colliders[slot];
        GameObject* go = c.go;
        GameObject* bodyGo = c.body >= 0 ? bodies[c.body]->go : nullptr;
        if (bodyGo == go) bodyGo = nullptr;
        // Both counts go into one number: 3 components on the object and 2 on the body's object
        // make 3 * 1024 + 2 = 3074. An added component changes it, so the cache is rebuilt without
        // being told.
        size_t counts = go->components().size() * 1024 + (bodyGo ? bodyGo->components().size() : 0);
        if (c.listenerEpoch == listenerEpoch && c.listenerCounts == counts) return c.hasListener;
        c.listenerEpoch = listenerEpoch;
        c.listenerCounts = counts;
        c.receivers.clear();
        for (GameObject* g : {go, bodyGo}) {
            if (!g) continue;
            for (const auto& comp : g->components()) {
                if (comp->isDestroyPending()) continue;
                // Disabled behaviours are listed as well; Tell checks that when calling, so
                // switching one on needs no new list.
                if (auto* b = dynamic_cast<Behaviour*>(comp.get())) c.receivers.emplace_back(b);
            }
        }
        c.hasListener = !c.receivers.empty();
        return c.hasListener;
    }

    void Queue(EventType type, const Pair& p) {
        if (!p.listened) return;
        const uint8_t listen = uint8_t(((hot[size_t(p.a)] & 4) ? 1 : 0) | ((hot[size_t(p.b)] & 4) ? 2 : 0));
        events.push_back({type, p.trigger, p.told, listen, p.key, Ref<Collider>(colliders[p.a]->col),
                          Ref<Collider>(colliders[p.b]->col), p.point, p.normal});
    }

    void Diff() {
        events.clear();
        std::vector<const Pair*> exits;
        size_t i = 0, j = 0;
        // Enters and stays in pair order, then the exits: "enter, stay, exit" for the step.
        std::vector<const Pair*> stays;
        // Merges two lists sorted by key. With keys 1 and 2 before and 2 and 3 now, 1 is an exit,
        // 2 a stay and 3 an enter; the queue reads enter 3, stay 2, exit 1.
        while (i < pairs.size() || j < found.size()) {
            if (j == found.size() || (i < pairs.size() && pairs[i].key < found[j].key)) {
                exits.push_back(&pairs[i++]);
            } else if (i == pairs.size() || found[j].key < pairs[i].key) {
                Queue(EventType::Enter, found[j++]);
            } else {
                // The contact went on but one side switched between trigger and solid. The
                // callbacks differ for the two kinds, so the old kind ends and the new one begins.
                if (pairs[i].trigger != found[j].trigger) {
                    exits.push_back(&pairs[i]);
                    Queue(EventType::Enter, found[j]);
                } else {
                    // Carried over so that an exit many steps later still knows who heard of the
                    // pair.
                    found[j].told = pairs[i].told;
                    stays.push_back(&found[j]);
                }
                ++i, ++j;
            }
        }
        for (const Pair* p : stays) Queue(EventType::Stay, *p);
        for (const Pair* p : exits) {
            if (colliders[p->a] && colliders[p->b]) Queue(EventType::Exit, *p);
        }
        // Must precede delivery: MarkTold looks for this step's pairs in pairs.
        pairs.swap(found);
    }

    bool Participates(const Collider* c) const {
        // A collider whose destruction is only requested still takes part until it goes.
        if (!c || c->system_ != owner || c->slot_ < 0) return false;
        return colliders[c->slot_]->enabled;
    }

    Rigidbody* BodyOf(const Collider* c) const {
        if (!c || c->slot_ < 0 || c->system_ != owner) return nullptr;
        int b = colliders[c->slot_]->body;
        return b >= 0 ? bodies[b]->rb : nullptr;
    }

    Vec3 VelocityOf(const Collider* c) const {
        Rigidbody* rb = BodyOf(c);
        if (!rb) return Vec3(0.0f);
        const BodyRec& b = *bodies[rb->slot_];
        return b.body ? Gl(b.body->getLinearVelocity()) : Vec3(0.0f);
    }

    // Calls every enabled behaviour on `self`'s object, and on its body's object when that is
    // another object, about `other`. `self` and `otherNow` are the handles' objects, alive now.
    void Tell(const Ref<Collider>& selfRef, Collider* self, const Ref<Collider>& otherRef, Collider* otherNow,
              EventType type, bool trigger, Vec3 point, Vec3 normalTowardSelf) {
        if (self->slot_ < 0 || !HasListener(self->slot_)) return;
        // A copy: callbacks may add or remove behaviours.
        constexpr size_t kInline = 8;
        const auto& cached = colliders[self->slot_]->receivers;
        Ref<Behaviour> inlineList[kInline];
        std::vector<Ref<Behaviour>> heapList;
        const Ref<Behaviour>* list = inlineList;
        size_t n = cached.size();
        if (n <= kInline) {
            std::copy(cached.begin(), cached.end(), inlineList);
        } else {
            heapList = cached;
            list = heapList.data();
        }
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = list[i].get();
            // Only a callback can end the other collider, and none has run yet for the first.
            Collider* other = i == 0 ? otherNow : otherRef.get();
            // Checked again before each call, because an earlier callback in this loop may have
            // disabled or destroyed the behaviour or ended the other collider.
            if (!b || !other || b->isDestroyPending() || !b->enabled() || !b->gameObject()->activeInHierarchy()) continue;
            if (trigger) {
                switch (type) {
                    case EventType::Enter: b->OnTriggerEnter(other); break;
                    case EventType::Stay: b->OnTriggerStay(other); break;
                    case EventType::Exit: b->OnTriggerExit(other); break;
                }
            } else {
                // Relative velocity: this side's body minus the other's.
                Collision info;
                info.collider = other;
                info.gameObject = other->gameObject();
                info.rigidbody = BodyOf(other);
                info.point = point;
                info.normal = normalTowardSelf;
                // Read at delivery, so these are velocities from after the solver ran, not from
                // before the impact. With self at (0, -2, 0) and the other at rest it is (0, -2,
                // 0).
                info.relativeVelocity = VelocityOf(selfRef.get()) - VelocityOf(other);
                switch (type) {
                    case EventType::Enter: b->OnCollisionEnter(info); break;
                    case EventType::Stay: b->OnCollisionStay(info); break;
                    case EventType::Exit: b->OnCollisionExit(info); break;
                }
            }
        }
    }

    void MarkTold(uint64_t key, uint8_t side) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
        if (it != pairs.end() && it->key == key) it->told |= side;
    }

    void Deliver(std::vector<Event>& list) {
        for (const Event& e : list) {
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            if (!a || !b) continue;
            if (e.type == EventType::Exit) {
                // Only a side that heard the pair begin, and whose collider is still in the
                // world, hears that it ended.
                if ((e.told & 1) && (e.listen & 1) && Participates(a)) {
                    Tell(e.a, a, e.b, b, e.type, e.trigger, e.point, e.normal);
                    // The call may have destroyed either collider, so both handles are asked again
                    // before the second side is told.
                    a = e.a.get();
                    b = e.b.get();
                }
                if ((e.told & 2) && (e.listen & 2) && a && b && Participates(b))
                    Tell(e.b, b, e.a, a, e.type, e.trigger, e.point, -e.normal);
            } else {
                // A collider switched off by an earlier callback hears and causes nothing more.
                if (!Participates(a) || !Participates(b)) continue;
                // Marked before the callback and whether or not anyone listens on this side, so a
                // behaviour added while the contact lasts still hears the exit.
                if (!(e.told & 1)) MarkTold(e.key, 1);
                if (e.listen & 1) {
                    Tell(e.a, a, e.b, b, e.type, e.trigger, e.point, e.normal);
                    a = e.a.get();
                    b = e.b.get();
                    // If the first side's callback ended or disabled one of them, the second side
                    // is neither called nor marked, so unless it had heard of the pair before it
                    // gets no exit either.
                    if (!a || !b || !Participates(a) || !Participates(b)) continue;
                }
                if (!(e.told & 2)) MarkTold(e.key, 2);
                if (e.listen & 2) Tell(e.b, b, e.a, a, e.type, e.trigger, e.point, -e.normal);
            }
        }
    }

    void Step(float dt) {
        Sync();
        // Read before WriteBack replaces it: a step counts as still only when no dynamic body was
        // awake before or after it and nothing had changed.
        const bool wasAwake = anyAwake;
        world.stepSimulation(dt, 0);
        ++steps;
        anyAwake = WriteBack();
        const bool still = !changed && !wasAwake && !anyAwake;
        changed = false;
        if (!still || !CarryPairs()) {
            Gather();
            Diff();
        }
        if (events.empty()) return;
        // The two lists trade places each step, so neither is allocated again.
        std::vector<Event> list;
        list.swap(delivery);
        list.swap(events);
        delivering = true;
        Deliver(list);
        delivering = false;
        list.clear();
        delivery.swap(list);
    }

    // A collider is being destroyed: the other side of each of its pairs hears the exit now,
    // while the dying collider can still be looked at.
    void ColliderDestroyed(Collider* c) {
        int slot = c->slot_;
        if (slot < 0) return;
        bool tell = !(World::HasCurrent() && World::Current().isUnloading());
        std::vector<Event> exits;
        for (const Pair& p : pairs) {
            if (p.a != slot && p.b != slot) continue;
            if (tell && p.told)
                exits.push_back({EventType::Exit, p.trigger, p.told, 3, p.key, Ref<Collider>(colliders[p.a]->col),
                                 Ref<Collider>(colliders[p.b]->col), p.point, p.normal});
        }
        // Forgetting first gives the dying collider slot -1, so Participates fails for it and
        // Deliver informs just the other side. The events already hold their handles, so the lost
        // record is not needed.
        ForgetCollider(slot);
        if (!exits.empty()) Deliver(exits);
    }

    // The simulation body of `rb`, made now if the next sync would make it.
    btRigidBody* LiveBody(const Rigidbody* rb) {
        if (rb->slot_ < 0) return nullptr;
        // Builds the body on demand, so a velocity or force set right after enabling reaches
        // Bullet instead of the stored fields. Null tells the caller to fall back on those fields.
        if (!bodies[rb->slot_]->body || bodies[rb->slot_]->shapeDirty || structureDirty) Sync();
        if (rb->slot_ < 0) return nullptr;
        return bodies[rb->slot_]->body.get();
    }

    // ------------------------------------------------------------ queries

    float RayLength(const Ray& ray, float maxDistance) {
        // Cuts an endless ray to the size of the world, as Bullet needs finite end points. The
        // farthest corner of the world's bounds plus 1 is enough: bounds from (0, 0, 0) to (3, 0,
        // 4) seen from (0, 0, 0) give 5 + 1 = 6.
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        float reach = 0.0f;
        for (int i = 0; i < 8; ++i) {
            Vec3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
            reach = std::max(reach, glm::length(corner - ray.origin));
        }
        reach += 1.0f;
        // The negated test also catches NaN; callers take a length of 0 as no hit.
        if (!(maxDistance >= 0.0f)) return 0.0f;
        return std::min(maxDistance, reach);
    }

    // The common filter of the queries: collider on, trigger allowed, layer in the mask. Layer 2
    // tests the bit of value 4, which DefaultRaycastLayers leaves out.
    bool Accepts(int slot, int layerMask, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const {
        if (slot < 0) return false;
        const ColliderRec& c = *colliders[slot];
        if (!c.enabled) return false;
        if (c.trigger) {
            if (triggers == QueryTriggerInteraction::Ignore) return false;
            if (triggers == QueryTriggerInteraction::UseGlobal && !Physics::queriesHitTriggers) return false;
        }
        int layer = Mathf::Clamp(c.go->layer, 0, 31);
        return (layerMask & (1 << layer)) != 0;
    }

    // Serves both ray queries. Without `all` each accepted hit shortens the ray, so nearer ones
    // replace it; with `all` the fraction stays at 1 and hits are collected per collider.
    struct RayCallback : btCollisionWorld::RayResultCallback {
        const Impl* impl;
        int mask;
        bool all;
        btVector3 from, to;
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
        int best = -1;
        btVector3 bestNormal;
        std::vector<std::pair<int, std::pair<float, btVector3>>> hits;

        RayCallback(const Impl* i, int m, bool a, btVector3 f, btVector3 t) : impl(i), mask(m), all(a), from(f), to(t) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // A body may join solids on objects with different layers, so it is let through here
            // and addSingleResult checks the collider actually hit.
            if (o->getUserIndex2() == kKindBody) return !impl->bodies[o->getUserIndex()]->solids.empty();
            return impl->Accepts(o->getUserIndex(), mask, triggers);
        }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            int slot = impl->ColliderAt(r.m_collisionObject, index);
            if (!impl->Accepts(slot, mask, triggers)) return m_closestHitFraction;
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (all) {
                for (auto& h : hits) {
                    if (h.first == slot) {
                        if (r.m_hitFraction < h.second.first) h.second = {r.m_hitFraction, n};
                        return m_closestHitFraction;
                    }
                }
                hits.push_back({slot, {r.m_hitFraction, n}});
                m_collisionObject = r.m_collisionObject;
                return m_closestHitFraction;
            }
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = slot;
            bestNormal = n;
            return r.m_hitFraction;
        }
    };

    RaycastHit MakeHit(const Ray& ray, const btVector3& from, const btVector3& to, int slot, float fraction,
                       const btVector3& n) const {
        RaycastHit h;
        h.point = Gl(from.lerp(to, fraction));
        h.distance = glm::length(h.point - ray.origin);
        Vec3 normal = Gl(n);
        float len = glm::length(normal);
        h.normal = len > 1e-6f ? normal / len : Vec3(0.0f, 1.0f, 0.0f);
        h.collider = colliders[slot]->col;
        return h;
    }

    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit, QueryTriggerInteraction triggers) {
        Sync();
        float len = RayLength(ray, maxDistance);
        if (len <= 0.0f) return false;
        btVector3 from = Bt(ray.origin), to = Bt(ray.origin + glm::normalize(ray.direction) * len);
        RayCallback cb(this, layerMask, false, from, to);
        cb.triggers = triggers;
        world.rayTest(from, to, cb);
        if (cb.best < 0) return false;
        if (hit) *hit = MakeHit(ray, from, to, cb.best, cb.m_closestHitFraction, cb.bestNormal);
        return true;
    }

    struct SweepCallback : btCollisionWorld::ConvexResultCallback {
        const Impl* impl;
        int mask;
        QueryTriggerInteraction triggers;
        int best = -1;
        btVector3 point, normal;

        SweepCallback(const Impl* i, int m, QueryTriggerInteraction t) : impl(i), mask(m), triggers(t) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex2() == kKindBody) return !impl->bodies[o->getUserIndex()]->solids.empty();
            return impl->Accepts(o->getUserIndex(), mask, triggers);
        }

        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            int slot = impl->ColliderAt(r.m_hitCollisionObject, index);
            if (!impl->Accepts(slot, mask, triggers)) return m_closestHitFraction;
            // Bullet may report a hit farther than one already taken, and the nearest must stay.
            if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            best = slot;
            // Despite its name the hit point comes in world space, so it is used as it is, unlike
            // the normal.
            point = r.m_hitPointLocal;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    };

    bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                    QueryTriggerInteraction triggers) {
        Sync();
        btSphereShape sphere(std::max(radius, 1e-4f));
        const Vec3 end = origin + direction * maxDistance;
        const btTransform from(btQuaternion::getIdentity(), Bt(origin));
        const btTransform to(btQuaternion::getIdentity(), Bt(end));
        SweepCallback cb(this, layerMask, triggers);
        world.convexSweepTest(&sphere, from, to, cb, 0.0f);
        if (cb.best < 0) return false;
        hit.point = Gl(cb.point);
        // The fraction covers the whole path and direction has unit length, so 0.25 of a sweep
        // over 8 units is 2.
        hit.distance = maxDistance * cb.m_closestHitFraction;
        Vec3 n = Gl(cb.normal);
        const float len = glm::length(n);
        hit.normal = len > 1e-6f ? n / len : -direction;
        hit.collider = colliders[cb.best]->col;
        return true;
    }

    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
        Sync();
        std::vector<RaycastHit> out;
        float len = RayLength(ray, maxDistance);
        if (len <= 0.0f) return out;
        btVector3 from = Bt(ray.origin), to = Bt(ray.origin + glm::normalize(ray.direction) * len);
        RayCallback cb(this, layerMask, true, from, to);
        world.rayTest(from, to, cb);
        for (auto& h : cb.hits) out.push_back(MakeHit(ray, from, to, h.first, h.second.first, h.second.second));
        std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        return out;
    }

    struct OverlapCallback : btCollisionWorld::ContactResultCallback {
        const Impl* impl;
        const btCollisionObject* probe;
        int mask;
        std::vector<int> found;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o == probe) return false;
            if (o->getUserIndex2() == kKindBody) return !impl->bodies[o->getUserIndex()]->solids.empty();
            return impl->Accepts(o->getUserIndex(), mask);
        }

        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Positive means a gap: Bullet also reports contacts that are merely close.
            if (cp.getDistance() > 0.0f) return 0;
            bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* o = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            int slot = impl->ColliderAt(o, firstIsProbe ? index1 : index0);
            if (!impl->Accepts(slot, mask)) return 0;
            if (std::find(found.begin(), found.end(), slot) == found.end()) found.push_back(slot);
            return 0;
        }
    };

    std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, int layerMask) {
        Sync();
        btSphereShape sphere(std::max(radius, 1e-4f));
        // The probe is never added to the world; contactTest checks it against the objects there,
        // and it ends with this call.
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(centre)));
        OverlapCallback cb;
        cb.impl = this;
        cb.probe = &probe;
        cb.mask = layerMask;
        world.contactTest(&probe, cb);
        std::vector<Collider*> out;
        out.reserve(cb.found.size());
        for (int s : cb.found) out.push_back(colliders[s]->col);
        return out;
    }
};

// ============================================================================ the system

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>(this)) {
    previous_ = g_current;
    g_current = this;
    if (!World::HasCurrent()) return;
    // Take in what is already awake in the world, so the order of creation does not matter.
    for (GameObject* go : World::Current().objects()) {
        if (!go->activeInHierarchy() || go->isDestroyPending()) continue;
        // Bodies go before colliders, so each collider finds its body when it is placed.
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

PhysicsSystem::~PhysicsSystem() {
    if (World::HasCurrent()) World::Current().RemoveSystem(this);
    // Components may outlive the system, so their pointers back to it are cleared; a collider
    // destroyed later then skips the call into it.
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
    if (g_current == this) g_current = previous_;
}

PhysicsSystem* PhysicsSystem::Current() { return g_current; }

void PhysicsSystem::OnFixedStep(float fixedDeltaTime) { impl_->Step(fixedDeltaTime); }

void PhysicsSystem::OnComponentDestroyed(Component* c) {
    if (auto* col = dynamic_cast<Collider*>(c)) {
        if (col->system_ == this) impl_->ColliderDestroyed(col);
    } else if (auto* rb = dynamic_cast<Rigidbody*>(c)) {
        if (rb->system_ == this) impl_->RemoveBody(rb);
    }
    // The component may have been a behaviour in a cached receiver list, so the lists are built
    // anew when next asked for.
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
size_t PhysicsSystem::colliderCount() const { return impl_->enabledColliders; }
size_t PhysicsSystem::contactPairCount() const { return impl_->pairs.size(); }
uint64_t PhysicsSystem::stepCount() const { return impl_->steps; }

// ---------------------------------------------------------------- what components tell us

void PhysicsSystem::ColliderEnabled(Collider* c) { impl_->EnableCollider(c); }
void PhysicsSystem::ColliderDisabled(Collider* c) { impl_->DisableCollider(c); }

void PhysicsSystem::ColliderChanged(Collider* c) {
    impl_->dirty = true;
    // On a body, a collider that switched between trigger and solid changes its home at once, from
    // the compound to an object of its own or back.
    if (c->slot_ >= 0 && impl_->colliders[c->slot_]->enabled) impl_->Place(c->slot_);
}

void PhysicsSystem::ColliderGone(Collider* c) {
    // Forgets without exits, since the collider is in its destructor and callbacks could no longer
    // look at it.
    if (c->slot_ >= 0) impl_->ForgetCollider(c->slot_);
}

void PhysicsSystem::BodyEnabled(Rigidbody* rb) { impl_->EnableBody(rb); }
void PhysicsSystem::BodyDisabled(Rigidbody* rb) { impl_->RemoveBody(rb); }
void PhysicsSystem::BodyGone(Rigidbody* rb) { impl_->RemoveBody(rb); }

// Sync compares shape versions only in a full pass, so a changed shape needs this flag to be
// noticed.
void PhysicsSystem::Touch() { impl_->dirty = true; }

void PhysicsSystem::BodySettingsChanged(Rigidbody* rb) {
    impl_->dirty = true;
    // Applied at once, so a force given right after freeing an axis already moves along it.
    if (rb->slot_ >= 0 && impl_->bodies[rb->slot_]->body) impl_->ApplySettings(*impl_->bodies[rb->slot_]);
}

Rigidbody* PhysicsSystem::AttachedBody(const Collider* c) const { return impl_->BodyOf(c); }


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
    // A kinematic body's velocity comes from its movement, so a set value is ignored.
    if (impl_->bodies[rb->slot_]->kinematic) return;
    impl_->changed = true;
    if (angular) body->setAngularVelocity(Bt(v) * body->getAngularFactor());
    else body->setLinearVelocity(Bt(v) * body->getLinearFactor());
    body->activate(true);
}

void PhysicsSystem::ApplyForce(Rigidbody* rb, Vec3 f, ForceMode mode, bool torque) {
    btRigidBody* body = impl_->LiveBody(rb);
    // Both states are asked, because a change of isKinematic_ reaches the record just at the next
    // rebuild.
    bool kinematic = rb->isKinematic_ || (body && impl_->bodies[rb->slot_]->kinematic);
    if (kinematic) return;
    float mass = std::max(rb->mass_, 1e-6f);
    if (!body) {
        // No simulation yet: only instant changes can be kept.
        Vec3& v = torque ? rb->angularVelocity_ : rb->velocity_;
        // Impulse 10 on mass 2 adds 5. A force or acceleration needs a step to act over, and a
        // torque impulse needs the inertia Bullet would supply, so these are dropped.
        if (mode == ForceMode::Impulse && !torque) v += f / mass;
        else if (mode == ForceMode::VelocityChange) v += f;
        return;
    }
    impl_->changed = true;
    btVector3 bf = Bt(f);
    if (!torque) {
        switch (mode) {
            case ForceMode::Force: body->applyCentralForce(bf); break;
            case ForceMode::Acceleration: body->applyCentralForce(bf * mass); break;
            case ForceMode::Impulse: body->applyCentralImpulse(bf); break;
            case ForceMode::VelocityChange:
                body->setLinearVelocity(body->getLinearVelocity() + bf * body->getLinearFactor());
                break;
        }
    } else {
        // Angular acceleration is turned into a velocity change for one step, which needs no
        // inertia tensor: 5 at a step of 0.02 adds 0.1.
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
    if (!body || impl_->bodies[rb->slot_]->kinematic) {
        // Without a Bullet body there is no centre of mass to measure from, so just the linear
        // part can be kept; for a kinematic body ApplyForce does nothing.
        ApplyForce(rb, f, mode, false);
        return;
    }
    impl_->changed = true;
    float mass = std::max(rb->mass_, 1e-6f);
    // Bullet takes the point as an offset from the centre of mass; the offset is what adds spin.
    btVector3 rel = Bt(point) - body->getCenterOfMassPosition();
    btVector3 bf = Bt(f);
    switch (mode) {
        case ForceMode::Force: body->applyForce(bf, rel); break;
        case ForceMode::Acceleration: body->applyForce(bf * mass, rel); break;
        case ForceMode::Impulse: body->applyImpulse(bf, rel); break;
        case ForceMode::VelocityChange: body->applyImpulse(bf * mass, rel); break;
    }
    body->activate(true);
}

bool PhysicsSystem::BodySleeping(const Rigidbody* rb) const {
    btRigidBody* body = impl_->LiveBody(rb);
    return body && !impl_->bodies[rb->slot_]->kinematic && !body->isActive();
}

void PhysicsSystem::SetBodySleeping(Rigidbody* rb, bool sleep) {
    btRigidBody* body = impl_->LiveBody(rb);
    if (!body || impl_->bodies[rb->slot_]->kinematic) return;
    impl_->changed = true;
    if (sleep) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
        // Bullet stops refreshing the bounds of a sleeping body, so they are brought up to date
        // here.
        impl_->world.updateSingleAabb(body);
    } else {
        body->activate(true);
    }
}

}  // namespace engine
