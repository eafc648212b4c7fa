/*
 * Forwards static queries to the current physics system and answers with no hit when there is
 * none. The forms that take an origin and a direction normalise first and refuse a direction
 * shorter than 1e-8, which has no usable heading.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                      QueryTriggerInteraction triggers) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s && s->Raycast(ray, maxDistance, layerMask, &hit, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    PhysicsSystem* s = PhysicsSystem::Current();
    // The null hit tells the system to skip filling in details, so this form answers just yes or
    // no.
    return s && s->Raycast(ray, maxDistance, layerMask, nullptr);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    if (glm::length(direction) < 1e-8f) return false;
    return Raycast(Ray{origin, glm::normalize(direction)}, maxDistance, layerMask, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->RaycastAll(ray, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    // The negated comparison refuses a NaN distance along with zero and negative ones. The system
    // multiplies the direction by maxDistance, so it has to be passed on with unit length.
    if (glm::length(direction) < 1e-8f || !(maxDistance > 0.0f)) return false;
    PhysicsSystem* s = PhysicsSystem::Current();
    return s && s->SphereCast(origin, radius, glm::normalize(direction), maxDistance, layerMask, hit, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 centre, float radius, int layerMask) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->OverlapSphere(centre, radius, layerMask) : std::vector<Collider*>{};
}

}  // namespace engine
