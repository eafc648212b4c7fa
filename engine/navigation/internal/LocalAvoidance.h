// Local avoidance between agents: a snapshot of every agent taken at the start of the agents'
// update (so the order agents move in does not matter), a proximity grid over it, and
// Detour's velocity sampler to pick a velocity that keeps clear of the neighbours an agent
// must give way to.
//
// Who gives way to whom: an agent steers around neighbours of its own importance or more
// (avoidancePriority lower or equal) and never around one of less importance; that one steps
// aside instead, even when it stands at rest. Two moving agents of equal importance share the
// avoiding (each takes half, Detour's reciprocal sampling); an agent that will not avoid (it is
// more important, at rest, or opted out) is avoided in full.
#pragma once

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshAgent.h"

#include <memory>
#include <vector>

class dtProximityGrid;
class dtObstacleAvoidanceQuery;
class dtLocalBoundary;

namespace engine::detail {

class LocalAvoidance {
public:
    struct Entry {
        Vec3 position{0.0f};  // on the mesh
        Vec3 velocity{0.0f};
        Vec3 desired{0.0f};  // where it wanted to go last update (for Detour's side choice)
        float radius = 0.5f;
        float height = 2.0f;
        int priority = 50;
        bool avoids = true;   // steers around others (its avoidance is on)
        bool resting = false; // not following a path: it moves only to step aside
    };

    LocalAvoidance();
    ~LocalAvoidance();
    LocalAvoidance(const LocalAvoidance&) = delete;
    LocalAvoidance& operator=(const LocalAvoidance&) = delete;

    // The snapshot: Clear, Add every agent that stands on the mesh, then Build.
    void Clear();
    int Add(const Entry& entry);
    void Build();
    // False when no agent in the snapshot avoids (nothing to do this update).
    bool active() const { return avoiders_ > 0 && entries_.size() > 1; }

    // Finds the nearest neighbours agent `self` (now at `position`) gives way to; how many.
    // Steer and Occupied work on the neighbours found by the last call.
    int Gather(int self, Vec3 position);
    // A velocity near `desired` (at most `maxSpeed`) that keeps agent `self`, moving at
    // `velocity`, clear of the gathered neighbours and of the mesh edges in `boundary` (may be
    // null). With no neighbour it returns `desired` itself, so an agent alone moves exactly
    // as it would without avoidance.
    Vec3 Steer(int self, Vec3 position, Vec3 velocity, Vec3 desired, float maxSpeed, ObstacleAvoidanceType quality,
               const dtLocalBoundary* boundary);
    // Whether a more important neighbour will run into agent `self` (standing at `position`)
    // within a second, or overlaps it; `away` is then the way to step to get out of its road.
    bool Threatened(int self, Vec3 position, Vec3& away) const;
    // Whether a gathered neighbour at rest covers `point` (the agent cannot stand there) while
    // the agent at `position` already touches it.
    bool Occupied(int self, Vec3 position, Vec3 point) const;

    // How far an agent looks for neighbours.
    static float QueryRange(float radius);

private:
    struct Neighbour {
        int index;
        float distance;
        bool reciprocal;
    };
    int Query(Vec3 position, float range, unsigned short* ids, int maxIds) const;

    std::vector<Entry> entries_;
    std::vector<Neighbour> neighbours_;
    int avoiders_ = 0;
    float maxRadius_ = 0.0f;
    float maxSpeed_ = 0.0f;
    float cellSize_ = 0.0f;
    int poolCapacity_ = 0;
    struct GridDeleter {
        void operator()(dtProximityGrid* g) const;
    };
    struct QueryDeleter {
        void operator()(dtObstacleAvoidanceQuery* q) const;
    };
    std::unique_ptr<dtProximityGrid, GridDeleter> grid_;
    std::unique_ptr<dtObstacleAvoidanceQuery, QueryDeleter> query_;
};

}  // namespace engine::detail
