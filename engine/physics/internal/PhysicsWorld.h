// The physics world's inner state, shared by the files of its stages: what is registered and
// placed (PhysicsSync.cpp), one fixed step (PhysicsStep.cpp), the contact pairs and their
// callbacks (PhysicsContacts.cpp) and the ray, sweep and overlap queries (PhysicsQueries.cpp).
// Internal to the physics module: Bullet's types are fine here, and nothing outside
// engine/physics includes this header.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

namespace physics_detail {

// Kinds of simulation object, for telling the broadphase which pairs matter.
enum class Motion : uint8_t { Static, Moving, Kinematic, Dynamic };

constexpr int kKindCollider = 0;
constexpr int kKindBody = 1;

inline btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 Gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat Gl(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

inline btTransform PoseOf(const Transform* t) { return btTransform(Bt(t->rotation()), Bt(t->position())); }

// Where a collider's shape sits in the world: its object's pose, moved by the scaled centre.
inline btTransform ColliderPose(const Collider* c, const Collider::ShapeDesc& d) {
    const Transform* t = c->transform();
    return btTransform(Bt(t->rotation()), Bt(t->TransformPoint(d.center)));
}

// Bullet's contact pools, sized for our levels.
btDefaultCollisionConstructionInfo PoolSizes();

}  // namespace physics_detail

struct PhysicsSystem::Impl {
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

    struct BodyRec {
        bool live = false;
        Rigidbody* rb = nullptr;
        GameObject* go = nullptr;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btCompoundShape> compound;
        btEmptyShape empty;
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

    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->PairWanted(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                    static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    PhysicsSystem* owner;
    btDefaultCollisionConfiguration config{physics_detail::PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;

    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<int> freeColliders;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<int> freeBodies;
    size_t enabledColliders = 0, liveBodies = 0;

    std::vector<Pair> pairs, found;
    // Per collider slot, for the contact sweep: bit 0 trigger, bit 1 on a dynamic body,
    // bit 2 someone listens (checked once per step).
    std::vector<uint8_t> hot;
    // `hot` holds while no collider or body is placed anew and nobody's listeners change.
    bool hotValid = false;
    uint64_t hotEpoch = 0, hotBehaviours = 0;
    // Room the contact sweep reuses each step.
    std::vector<Pair> sorted;
    std::vector<uint64_t> unsortedKeys;  // the last sweep's pairs as the manifolds named them
    std::vector<uint32_t> slotCounts, order, sortOrder;
    std::vector<const Pair*> exits, stays;
    std::vector<Event> events;
    std::vector<Event> delivery;  // the list being delivered keeps its room for the next step
    bool structureDirty = false;
    bool dirty = true;            // a component changed since the last sync
    // Something in the simulation changed since the last contact sweep (a collider or body
    // placed, moved, reshaped or re-set, a body woken or put to sleep by hand).
    bool changed = true;
    bool anyAwake = true;         // a dynamic body was awake after the last step
    uint64_t syncedStamp = 0;     // the newest transform stamp the last sync saw
    size_t riders = 0;            // standalone colliders carried by a body (triggers on it), as of the last sync
    bool delivering = false;
    uint64_t steps = 0;
    uint64_t listenerEpoch = 1;
    Vec3 appliedGravity{0.0f, -9.81f, 0.0f};

    explicit Impl(PhysicsSystem* o);
    ~Impl();

    // ------------------------------------------------------------ step (PhysicsStep.cpp)

    struct Side {
        int owner = -1;
        physics_detail::Motion motion = physics_detail::Motion::Static;
        bool trigger = false;
        bool solid = true;
    };

    Side Classify(const btCollisionObject* o) const;
    bool PairWanted(const btCollisionObject* o0, const btCollisionObject* o1) const;
    void Step(float dt);
    // Returns whether any dynamic body is still awake.
    bool WriteBack();
    // When nothing moved or changed in or before this step, Bullet left every manifold as it
    // was, so the touching pairs are the last step's: each one stays. False when that cannot
    // be done (a solid pair gained a listener and needs the contact point the sweep takes).
    bool CarryPairs();

    // ------------------------------------------------------------ sync (PhysicsSync.cpp)

    int NewColliderSlot();
    int NewBodySlot();
    void EnableCollider(Collider* c);
    void DisableCollider(Collider* c);
    // Forgets a collider without telling anyone (its pairs simply stop).
    void ForgetCollider(int slot);
    void EnableBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    int FindBodyFor(const Collider* c) const;
    // Puts a collider where it belongs now: in its body's compound, standalone in the world,
    // or nowhere when it is off.
    void Place(int slot);
    void EnsureShape(ColliderRec& r);
    void AddStandalone(int slot);
    void ApplySettings(BodyRec& b);
    void RebuildBody(int slot);
    void UpdateChildPoses(BodyRec& b);
    void Sync();
    // A collider whose transform or shape changed, brought up to date.
    void SyncCollider(int slot);
    // The simulation body of `rb`, made now if the next sync would make it.
    btRigidBody* LiveBody(const Rigidbody* rb);

    // ------------------------------------------------------------ contacts (PhysicsContacts.cpp)

    // The collider behind a simulation object; `index` picks a compound child.
    int ColliderAt(const btCollisionObject* o, int index) const;
    bool IsDynamic(int colliderSlot) const;
    // Whether `hot` and every collider's receivers are still as the last refresh found them.
    bool ListenersCurrent() const;
    void RefreshHot();
    static uint64_t KeyOf(int a, int b) { return (uint64_t(uint32_t(a)) << 32) | uint32_t(b); }
    void Gather();
    // Orders `found` by key and keeps the deepest of each pair.
    void SortFound();
    // Whether anyone listens on this side; refreshes the list of behaviours to call.
    bool HasListener(int slot);
    void Queue(EventType type, const Pair& p);
    void Diff();
    bool Participates(const Collider* c) const;
    Rigidbody* BodyOf(const Collider* c) const;
    Vec3 VelocityOf(const Collider* c) const;
    // Calls every enabled behaviour on `self`'s object, and on its body's object when that is
    // another object, about the other side of `e`: `self` is side a's collider when `sideA`,
    // and `self` and `otherNow` are the event's handles' objects, alive now.
    void Tell(const Event& e, bool sideA, Collider* self, Collider* otherNow);
    void Notify(Behaviour* b, const Event& e, bool sideA, Collider* other);
    void MarkTold(uint64_t key, uint8_t side);
    void Deliver(std::vector<Event>& list);
    // A collider is being destroyed: the other side of each of its pairs hears the exit now,
    // while the dying collider can still be looked at.
    void ColliderDestroyed(Collider* c);

    // ------------------------------------------------------------ queries (PhysicsQueries.cpp)

    struct RayCallback;
    struct SweepCallback;
    struct OverlapCallback;
    float RayLength(const Ray& ray, float maxDistance);
    bool Accepts(int slot, int layerMask, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // Whether a query looks at a simulation object at all (the broadphase's question).
    bool Considers(const btCollisionObject* o, int layerMask, QueryTriggerInteraction triggers) const;
    RaycastHit MakeHit(const Ray& ray, const btVector3& from, const btVector3& to, int slot, float fraction,
                       const btVector3& n) const;
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit, QueryTriggerInteraction triggers);
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                    QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask);
    std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, int layerMask);
};

}  // namespace engine
