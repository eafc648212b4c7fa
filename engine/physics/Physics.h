// Scene-wide physics settings and queries: ray casts and overlap tests against every enabled
// collider of the current physics system. Queries see the transforms as they are now (moved
// objects are brought up to date first), not only as of the last step.
#pragma once

#include "engine/core/Camera.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

#include <vector>

namespace engine {

class Collider;

// Whether one query reports trigger colliders: as Physics::queriesHitTriggers says, or
// regardless of it. A tap means the ground or a thing, never an invisible volume.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // Applied to every body with useGravity; read at each step.
    static inline Vec3 gravity{0.0f, -9.81f, 0.0f};
    // Whether ray casts and overlap tests report trigger colliders (the tap ray relies on it).
    static inline bool queriesHitTriggers = true;

    // Nearest collider along the ray within maxDistance whose object's layer is in layerMask.
    static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers);
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers);
    // Every collider along the ray, nearest first, one hit per collider.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers);
    // The first collider a sphere of `radius` meets when swept from `origin` along `direction`
    // for up to maxDistance. A collider the sphere already overlaps at the start may go
    // unreported, so a moving thing sweeps from where its last sweep ended. `hit.distance` is
    // how far the centre travelled; `hit.point` is the contact.
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider touching or inside the sphere.
    static std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, int layerMask = AllLayers);
};

}  // namespace engine
