// Questions asked of the world between steps: ray casts, a sphere sweep and sphere overlaps,
// each brought up to date with moved transforms first.
#include "engine/physics/internal/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <utility>

namespace engine {

using namespace physics_detail;

// Turns maxDistance, which may be infinite, into a finite length the ray's end point can be
// computed from. The farthest corner of the broadphase's box, plus a margin of one unit, is as far
// as anything could be hit. With a box from -10 to 10 on each axis and the origin at its centre,
// the reach is about 17.3 + 1 = 18.3: a maxDistance of 5 stays 5, infinity becomes 18.3.
float PhysicsSystem::Impl::RayLength(const Ray& ray, float maxDistance) {
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    float reach = 0.0f;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
        reach = std::max(reach, glm::length(corner - ray.origin));
    }
    reach += 1.0f;
    // Written as a negation so that NaN ends here along with negative distances; callers take 0 as
    // a miss.
    if (!(maxDistance >= 0.0f)) return 0.0f;
    return std::min(maxDistance, reach);
}

// The final word on one collider slot. A negative slot is what ColliderAt returns when it can't
// name a collider, so it has to be refused before the lookup.
bool PhysicsSystem::Impl::Accepts(int slot, int layerMask, QueryTriggerInteraction triggers) const {
    if (slot < 0) return false;
    const ColliderRec& c = *colliders[slot];
    if (!c.enabled) return false;
    if (c.trigger) {
        if (triggers == QueryTriggerInteraction::Ignore) return false;
        if (triggers == QueryTriggerInteraction::UseGlobal && !Physics::queriesHitTriggers) return false;
    }
    // The clamp keeps the shift within the 32 bits of the mask. An object on layer 2 tests bit 4,
    // which DefaultRaycastLayers leaves out.
    int layer = Mathf::Clamp(c.go->layer, 0, 31);
    return (layerMask & (1 << layer)) != 0;
}

// Serves two searches. With `all` false each accepted hit shortens the ray, so Bullet skips
// whatever lies farther. With `all` true m_closestHitFraction is never lowered, so hits at every
// distance keep arriving and collect in `hits`.
struct PhysicsSystem::Impl::RayCallback : btCollisionWorld::RayResultCallback {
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
        return impl->Considers(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex, and ColliderAt
        // uses it to pick among the body's solids.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        int slot = impl->ColliderAt(r.m_collisionObject, index);
        // Returning the fraction unchanged lets the ray pass through a refused collider and still
        // hit what is behind it.
        if (!impl->Accepts(slot, mask, triggers)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all) {
            // One entry per collider: a second hit on the same slot only replaces the first if it
            // is nearer.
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

// The coarse filter, run before any shape is tested. A body's user index counts bodies, not
// collider slots, so it must not reach Accepts; its solids may also sit on different layers.
bool PhysicsSystem::Impl::Considers(const btCollisionObject* o, int layerMask, QueryTriggerInteraction triggers) const {
    // A body is looked at through its solid shapes; which of them was hit is judged per hit.
    if (o->getUserIndex2() == kKindBody) return !bodies[o->getUserIndex()]->solids.empty();
    return Accepts(o->getUserIndex(), layerMask, triggers);
}

// Distance is measured from the ray's origin to the hit point, so it is in world units whatever
// the length of ray.direction: fraction 0.25 of a 20 unit ray gives 5. A normal too short to
// normalise becomes straight up.
RaycastHit PhysicsSystem::Impl::MakeHit(const Ray& ray, const btVector3& from, const btVector3& to, int slot, float fraction,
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

// `hit` may be null when only yes or no matters. The direction is normalised here, so callers may
// pass one of another length.
bool PhysicsSystem::Impl::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit* hit, QueryTriggerInteraction triggers) {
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

struct PhysicsSystem::Impl::SweepCallback : btCollisionWorld::ConvexResultCallback {
    const Impl* impl;
    int mask;
    QueryTriggerInteraction triggers;
    int best = -1;
    btVector3 point, normal;

    SweepCallback(const Impl* i, int m, QueryTriggerInteraction t) : impl(i), mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return impl->Considers(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        int slot = impl->ColliderAt(r.m_hitCollisionObject, index);
        if (!impl->Accepts(slot, mask, triggers)) return m_closestHitFraction;
        // Keeps the nearest hit whatever order they come in; of two at the same fraction the later
        // one wins.
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best = slot;
        // Despite the field's name Bullet gives this point in world space, so unlike the normal it
        // needs no rotation.
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Unlike Raycast, this uses direction and maxDistance as given: direction must have unit length
// and maxDistance must be finite. A fraction of 0.3 over 10 units then gives a distance of 3.
bool PhysicsSystem::Impl::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                QueryTriggerInteraction triggers) {
    Sync();
    // A zero or negative radius becomes a tiny sphere, so the sweep acts almost like a ray.
    btSphereShape sphere(std::max(radius, 1e-4f));
    const Vec3 end = origin + direction * maxDistance;
    const btTransform from(btQuaternion::getIdentity(), Bt(origin));
    const btTransform to(btQuaternion::getIdentity(), Bt(end));
    SweepCallback cb(this, layerMask, triggers);
    world.convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (cb.best < 0) return false;
    hit.point = Gl(cb.point);
    hit.distance = maxDistance * cb.m_closestHitFraction;
    Vec3 n = Gl(cb.normal);
    const float len = glm::length(n);
    // Without a usable normal, the hit faces back against the sweep.
    hit.normal = len > 1e-6f ? n / len : -direction;
    hit.collider = colliders[cb.best]->col;
    return true;
}

std::vector<RaycastHit> PhysicsSystem::Impl::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    Sync();
    std::vector<RaycastHit> out;
    float len = RayLength(ray, maxDistance);
    if (len <= 0.0f) return out;
    btVector3 from = Bt(ray.origin), to = Bt(ray.origin + glm::normalize(ray.direction) * len);
    RayCallback cb(this, layerMask, true, from, to);
    world.rayTest(from, to, cb);
    for (auto& h : cb.hits) out.push_back(MakeHit(ray, from, to, h.first, h.second.first, h.second.second));
    // Bullet reports hits in the order it visits objects, not by distance.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

struct PhysicsSystem::Impl::OverlapCallback : btCollisionWorld::ContactResultCallback {
    const Impl* impl;
    const btCollisionObject* probe;
    int mask;
    std::vector<int> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != probe && impl->Considers(o, mask, QueryTriggerInteraction::UseGlobal);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap; exactly touching counts as overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe can be on either side of the pair, so the object and its child index must be
        // taken from the same, other side.
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* o = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        int slot = impl->ColliderAt(o, firstIsProbe ? index1 : index0);
        if (!impl->Accepts(slot, mask)) return 0;
        // One collider can yield several contact points but is listed once.
        if (std::find(found.begin(), found.end(), slot) == found.end()) found.push_back(slot);
        return 0;
    }
};

// The probe lives on the stack and is never added to the world; contactTest only compares it with
// what is there. Results come in no particular order.
std::vector<Collider*> PhysicsSystem::Impl::OverlapSphere(Vec3 centre, float radius, int layerMask) {
    Sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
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

}  // namespace engine
