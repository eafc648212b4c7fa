// One fixed step of the physics world: the broadphase's choice of pairs worth testing, the
// step itself, poses written back to transforms, then the contact sweep and its callbacks.
#include "engine/physics/internal/PhysicsWorld.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <utility>

namespace engine {

using namespace physics_detail;

// Bullet keeps contact manifolds and pair algorithms in pools it sets up front, 4096 of each
// by default: writing their free lists takes about 2 ms of a 40 ms start-up. A level has at
// most some 60 overlapping pairs and the busiest benchmark 400; past the pool Bullet
// allocates each further one, so a larger scene still works, a little slower to make pairs.
btDefaultCollisionConstructionInfo physics_detail::PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

PhysicsSystem::Impl::Impl(PhysicsSystem* o) : owner(o) {
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Bullet would refresh every object's bounds each step, sleeping or static: ours are
    // refreshed where they move (Sync), where Bullet moves them (awake bodies) and where
    // a body falls asleep (WriteBack).
    world.setForceUpdateAllAabbs(false);
    world.setGravity(Bt(Physics::gravity));
    appliedGravity = Physics::gravity;
}

PhysicsSystem::Impl::~Impl() {
    // The Bullet world still points at every object: take them out before they go.
    for (auto& b : bodies) {
        if (b && b->live && b->inWorld) world.removeRigidBody(b->body.get());
    }
    for (auto& c : colliders) {
        if (c && c->live && c->inWorld) world.removeCollisionObject(c->object.get());
    }
}

PhysicsSystem::Impl::Side PhysicsSystem::Impl::Classify(const btCollisionObject* o) const {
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

bool PhysicsSystem::Impl::PairWanted(const btCollisionObject* o0, const btCollisionObject* o1) const {
    Side a = Classify(o0), b = Classify(o1);
    if (!a.solid || !b.solid) return false;
    if (a.owner >= 0 && a.owner == b.owner) return false;
    if (a.motion == Motion::Static && b.motion == Motion::Static) return false;
    if (a.trigger || b.trigger) return true;
    return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic;
}

bool PhysicsSystem::Impl::WriteBack() {
    bool awake = false;
    // When nothing moved since the sync and no body carries other transforms (children, or
    // colliders riding on it), the poses written here are all the next sync would find moved,
    // and it need not look for them.
    bool onlyOurs = Transform::latestChangeStamp() == syncedStamp && riders == 0;
    for (auto& bp : bodies) {
        if (!bp || !bp->live || bp->kinematic || !bp->inWorld) continue;
        btRigidBody* body = bp->body.get();
        // A body that fell asleep in this step still moved in it.
        bool active = body->isActive();
        bool was = bp->wasActive;
        bp->wasActive = active;
        awake = awake || active;
        if (!active && !was) continue;
        // Its bounds were taken before it moved in this step, and Bullet refreshes them
        // no more while it sleeps.
        if (!active) world.updateSingleAabb(body);
        const btTransform& t = body->getWorldTransform();
        Transform* tr = bp->go->transform();
        if (tr->childCount() != 0) onlyOurs = false;
        tr->SetPositionAndRotation(Gl(t.getOrigin()), Gl(t.getRotation()));
        bp->stamp = tr->changeStamp();
        for (int s : bp->solids) {
            ColliderRec& c = *colliders[s];
            c.stamp = c.go->transform()->changeStamp();
        }
    }
    if (onlyOurs) syncedStamp = Transform::latestChangeStamp();
    return awake;
}

bool PhysicsSystem::Impl::CarryPairs() {
    RefreshHot();
    events.clear();
    for (Pair& p : pairs) {
        const bool listened = ((hot[size_t(p.a)] | hot[size_t(p.b)]) & 4) != 0;
        if (listened && !p.listened && !p.trigger) return false;
        p.listened = listened;
        Queue(EventType::Stay, p);
    }
    return true;
}

void PhysicsSystem::Impl::Step(float dt) {
    Sync();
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

}  // namespace engine
