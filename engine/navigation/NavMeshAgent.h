// A character that walks by itself over the current navigation mesh. Give it a destination;
// the NavigationSystem moves its object's transform along the path once per frame (position
// on the mesh plus baseOffset in y) and turns it toward its motion about the vertical.
//
// Motion: the agent accelerates toward the next corner of its path, slows ahead of sharp
// turns and turns with its acceleration (swinging out a little, away from the wall it
// rounds); with autoBraking it decelerates to rest within stoppingDistance of the destination,
// without it keeps its speed to the end (for patrols that give the next waypoint before
// arriving). At rest it stays exactly still. Moving the transform from game code moves the
// agent there (held on the mesh).
//
// Paths are computed at the agent's next update after SetDestination: pathPending() is true
// until then. A path walked to its very end is finished (hasPath() turns false); one that
// stops at stoppingDistance is kept.
//
// Avoidance (obstacleAvoidanceType other than NoObstacleAvoidance): the agent keeps clear of
// other agents. It steers around those of its own importance or more (avoidancePriority, 0 the
// most important) and walks straight on past less important ones, which step aside for it
// when they avoid too, even when they stand at rest (one pushed aside after its path ended
// stays where it stepped to; one pushed off its stopping point walks back). An agent whose
// spot is taken by one it gives way to stops beside it. An agent alone moves exactly as it
// would without avoidance. It is off unless chosen, so characters placed before it existed
// (and choreographed ones, such as kids running to places beside the father) move as they did.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class NavigationSystem;
namespace detail {
class LocalAvoidance;
}

// How hard an agent works at keeping clear of others (more velocity samples each update).
// NoObstacleAvoidance: it neither steers around others nor steps aside, though agents that
// avoid still keep clear of it.
enum class ObstacleAvoidanceType {
    NoObstacleAvoidance,
    LowQualityObstacleAvoidance,
    MedQualityObstacleAvoidance,
    GoodQualityObstacleAvoidance,
    HighQualityObstacleAvoidance,
};

struct OffMeshLinkData {
    Vec3 startPos{0.0f};  // on the mesh (no baseOffset)
    Vec3 endPos{0.0f};
    bool valid = false;
    bool carried = false;  // a ride (OffMeshLink::carried): game code carries the agent over
};

class NavMeshAgent final : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Settings, read every frame.
    float speed = 3.5f;           // metres per second
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;    // metres per second squared
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    float baseOffset = 0.0f;  // height of the object's pivot above the mesh
    float radius = 0.5f;
    float height = 2.0f;
    // Cross off-mesh links by itself (a straight line at `speed`). When false the agent waits
    // on the link's start (isOnOffMeshLink) until game code moves it and calls
    // CompleteOffMeshLink.
    bool autoTraverseOffMeshLink = true;
    // Stops following the path (decelerating) while true; the path is kept.
    bool isStopped = false;
    bool updateRotation = true;
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::NoObstacleAvoidance;
    // 0..99, lower is more important: an agent gives way to those below it and never to those above.
    int avoidancePriority = 50;
    // Plans paths over carried links (rides); off, the agent keeps to ground and plain links.
    bool takesCarriedLinks = true;

    // Asks for a path to `target`; a target off the mesh is replaced by the nearest point on
    // it (within 10 m). Waiting at the start of a carried link that game code has not moved
    // it from yet, the agent steps back onto the ground and plans from there; once it is being
    // carried, the new path starts where the link lands it. False when there is no mesh near the agent or the target: the agent
    // then has no path and stands still.
    bool SetDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    void ResetPath();
    // Puts the agent at the mesh point nearest to `position` (its transform at that point plus
    // baseOffset), without a path. False when the position is not near the mesh (the agent
    // stays where it was).
    bool Warp(Vec3 position);

    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const { return status_; }
    // Length of the path left to walk (to the reachable end of a Partial path); infinity while
    // pending, when no path was found or when the mesh went away; 0 with no path.
    float remainingDistance() const;
    // The path from the agent's position on the mesh to the destination (empty without a path).
    const std::vector<Vec3>& corners() const;
    // The corner the agent is heading for.
    Vec3 steeringTarget() const;
    Vec3 velocity() const { return velocity_; }
    bool isOnNavMesh() const;

    bool isOnOffMeshLink() const { return link_ != LinkState::None; }
    OffMeshLinkData currentOffMeshLinkData() const;
    // Ends the current link crossing: the agent stands at the link's end and goes on along its
    // path from there.
    void CompleteOffMeshLink();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    enum class LinkState { None, Crossing, Waiting };
    struct Motion;

    void Tick(float deltaTime);
    // This agent as its neighbours see it this update; false when it is not on the mesh.
    bool AvoidanceEntry(detail::LocalAvoidance& avoidance);
    bool Avoids() const { return obstacleAvoidanceType != ObstacleAvoidanceType::NoObstacleAvoidance; }
    bool Resting() const;
    Vec3 Avoid(Vec3 desired, float maxSpeed);
    bool StepAside(float dt);
    void Detach(NavigationSystem* system);
    bool EnsurePlaced();
    bool PlaceAt(Vec3 point);
    void FollowExternalMove();
    void ComputePath();
    void FailPath();
    void FollowPath(float dt);
    void Coast(float dt);
    void EnterLink();
    void CrossLink(float dt);
    void StopAt(Vec3 p, bool pathDone);
    void MoveTo(Vec3 p);
    void WriteTransform(Vec3 facing, float dt);
    Vec3 AgentPosition() const;
    void Invalidate() { cornersDirty_ = true; }
    void WarnOnce(const std::string& line);

    std::unique_ptr<Motion> motion_;
    NavigationSystem* system_ = nullptr;

    Vec3 destination_{0.0f};
    Vec3 requested_{0.0f};  // the target as given, to plan again on a new mesh
    Vec3 meshPos_{0.0f};
    Vec3 velocity_{0.0f};
    Vec3 desired_{0.0f};   // the velocity it wanted last update, before avoidance
    int avoidIndex_ = -1;  // its entry in this update's avoidance snapshot
    Vec3 linkStart_{0.0f}, linkEnd_{0.0f};
    uint64_t meshGeneration_ = 0;  // mesh the agent stands on; 0 when not placed
    uint64_t writtenStamp_ = 0;    // transform stamp after the agent's own write
    NavMeshPathStatus status_ = NavMeshPathStatus::Invalid;
    LinkState link_ = LinkState::None;
    bool linkCarried_ = false;  // the link it is on is a ride
    bool hasPath_ = false;
    bool pending_ = false;
    bool failed_ = false;   // the last request found no path
    bool arrived_ = false;  // resting within stoppingDistance
    bool steppedAside_ = false;  // moved out of a more important agent's way this update
    bool blocked_ = false;       // at rest short of its destination: one it gives way to stands there
    float arrivedStopping_ = 0.0f;
    bool warnedNoMesh_ = false;
    mutable bool cornersDirty_ = true;
    mutable std::vector<Vec3> corners_;
    mutable float remaining_ = 0.0f;
};

}  // namespace engine
