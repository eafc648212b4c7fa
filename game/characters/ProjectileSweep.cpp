/*
 * Looks ahead with two queries: a sphere cast finds the first solid thing, and its distance then
 * limits which trigger volumes a ray along the centre line may report.
 */
#include "game/characters/ProjectileSweep.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace game::projectiles {

std::vector<Met> AlongTheWay(const engine::GameObject* self, engine::Vec3 from, engine::Vec3 direction, float travel,
                             float radius) {
    std::vector<Met> out;
    // Written as a negated comparison, this also rejects a NaN travel; a near-zero direction could
    // not be normalised.
    if (!self || !(travel > 0.0f) || glm::length(direction) < 1e-6f) return out;
    direction = glm::normalize(direction);
    const int mask = engine::Physics::AllLayers & ~(1 << self->layer);

    float solidAt = travel + radius;
    engine::RaycastHit solid;
    const bool hitSolid = engine::Physics::SphereCast(from, radius, direction, solid, travel, mask,
                                                      engine::QueryTriggerInteraction::Ignore);
    // The cast measures how far the centre moves, and the surface reaches one radius further:
    // distance 3 with radius 0.5 gives 3.5.
    if (hitSolid) solidAt = solid.distance + radius;

    for (const engine::RaycastHit& h : engine::Physics::RaycastAll(engine::Ray{from, direction}, travel + radius, mask)) {
        // Stopping here relies on the hits coming nearest first.
        if (h.distance > solidAt) break;
        if (!h.collider || !h.collider->isTrigger() || h.collider->gameObject() == self) continue;
        out.push_back({h.collider, true});
    }
    if (hitSolid && solid.collider && solid.collider->gameObject() != self) out.push_back({solid.collider, false});
    return out;
}

}  // namespace game::projectiles
