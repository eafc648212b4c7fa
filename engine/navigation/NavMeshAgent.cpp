#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/internal/BakedNavMesh.h"
#include "engine/navigation/internal/LocalAvoidance.h"

#include <DetourLocalBoundary.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

constexpr int kMaxCorners = 6;
constexpr int kMaxPath = 2048;       // polygons in a corridor; a 300 m level needs a few hundred
constexpr float kArriveEpsilon = 1e-3f;
// How far short of a ride's start an agent that changes its mind there is put back on the ground.
constexpr float kLinkMouthStepBack = 0.1f;
constexpr float kTurnMinSpeed = 0.05f;  // below this the heading is noise: do not turn
constexpr float kFollowMoveLimit = 1.0f;  // larger external moves re-place the agent
constexpr float kCornerSwing = 0.3f;      // metres an agent may swing out when it turns a corner
constexpr float kMinCornerSpeed = 0.3f;
constexpr float kLinkMouthRadii = 2.25f;  // how near a link's start it stops steering round others

float Length2(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }
float Distance2(Vec3 a, Vec3 b) { return Length2(b - a); }
Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }
Vec3 Normalized2(Vec3 v) {
    const float len = Length2(v);
    return len > 1e-6f ? Vec3(v.x / len, 0.0f, v.z / len) : Vec3(0.0f);
}

float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

std::string Describe(Vec3 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}

}  // namespace

struct NavMeshAgent::Motion {
    dtPathCorridor corridor;
    dtLocalBoundary boundary;  // mesh edges near the agent, kept clear of while avoiding
    bool ready = false;
    float cornerVerts[kMaxCorners * 3] = {};
    unsigned char cornerFlags[kMaxCorners] = {};
    dtPolyRef cornerPolys[kMaxCorners] = {};
    int cornerCount = 0;
    std::vector<dtPolyRef> scratch;

    Motion() { ready = corridor.init(kMaxPath); }
    Vec3 Corner(int i) const { return detail::ToVec3(&cornerVerts[i * 3]); }
};

NavMeshAgent::NavMeshAgent() : motion_(std::make_unique<Motion>()) {}

NavMeshAgent::~NavMeshAgent() {
    if (system_) system_->Unregister(this);
}

void NavMeshAgent::Detach(NavigationSystem* system) {
    if (system_ == system) system_ = nullptr;
}

void NavMeshAgent::WarnOnce(const std::string& line) {
    if (warnedNoMesh_) return;
    warnedNoMesh_ = true;
    Debug::Log("NavMeshAgent '" + gameObject()->name + "': " + line);
}

void NavMeshAgent::OnEnable() {
    system_ = NavigationSystem::current();
    if (!system_) {
        Debug::Log("NavMeshAgent '" + gameObject()->name +
                   "': no NavigationSystem exists; create one and add it to the world, or the agent will not move");
        return;
    }
    system_->Register(this);
    meshGeneration_ = 0;  // stand on the mesh at the next update
}

void NavMeshAgent::OnDisable() {
    if (system_) system_->Unregister(this);
    system_ = nullptr;
    hasPath_ = pending_ = failed_ = arrived_ = false;
    link_ = LinkState::None;
    velocity_ = Vec3(0.0f);
    meshGeneration_ = 0;
    Invalidate();
}

// ------------------------------------------------------------------ placement

bool NavMeshAgent::isOnNavMesh() const {
    const detail::BakedNavMesh* mesh = detail::CurrentNavMesh();
    return mesh && meshGeneration_ == mesh->generation;
}

Vec3 NavMeshAgent::AgentPosition() const {
    // While game code carries the agent over a link, the transform is the truth.
    if (link_ == LinkState::Waiting) return transform()->position() - Vec3(0.0f, baseOffset, 0.0f);
    return meshPos_;
}

bool NavMeshAgent::PlaceAt(Vec3 point) {
    detail::BakedNavMesh* mesh = detail::CurrentNavMesh();
    if (!mesh || !motion_->ready) return false;
    dtPolyRef ref = 0;
    Vec3 nearest;
    if (!mesh->FindNearest(point, mesh->AgentSearchExtents(radius, height), ref, nearest)) return false;
    motion_->corridor.reset(ref, &nearest.x);
    motion_->boundary.reset();
    meshPos_ = nearest;
    meshGeneration_ = mesh->generation;
    link_ = LinkState::None;
    warnedNoMesh_ = false;
    Invalidate();
    WriteTransform(Vec3(0.0f), 0.0f);
    return true;
}

bool NavMeshAgent::EnsurePlaced() {
    const detail::BakedNavMesh* mesh = detail::CurrentNavMesh();
    if (!mesh) {
        if (meshGeneration_ != 0 || hasPath_) {
            // The mesh went away under the agent: it stops, and its goal is unknown now.
            failed_ = hasPath_ || failed_;
            hasPath_ = false;
            status_ = NavMeshPathStatus::Invalid;
        }
        meshGeneration_ = 0;
        link_ = LinkState::None;
        velocity_ = Vec3(0.0f);
        return false;
    }
    if (meshGeneration_ == mesh->generation) return true;
    const bool wanted = hasPath_ || pending_;
    hasPath_ = false;
    velocity_ = Vec3(0.0f);
    if (!PlaceAt(transform()->position() - Vec3(0.0f, baseOffset, 0.0f))) {
        meshGeneration_ = 0;
        return false;
    }
    // A new bake: walk on to the same goal over the new mesh.
    if (wanted) pending_ = true;
    return true;
}

void NavMeshAgent::FollowExternalMove() {
    const Vec3 p = transform()->position() - Vec3(0.0f, baseOffset, 0.0f);
    const bool hadPath = hasPath_;
    arrived_ = false;
    if (Distance(p, meshPos_) <= kFollowMoveLimit) {
        motion_->corridor.movePosition(&p.x, detail::CurrentNavMesh()->query, &detail::CurrentNavMesh()->FilterFor(takesCarriedLinks));
        meshPos_ = detail::ToVec3(motion_->corridor.getPos());
        Invalidate();
        WriteTransform(Vec3(0.0f), 0.0f);
        return;
    }
    if (PlaceAt(p) && hadPath) pending_ = true;
}

// ------------------------------------------------------------------ requests

bool NavMeshAgent::SetDestination(Vec3 target) {
    requested_ = target;
    destination_ = target;
    arrived_ = false;
    Invalidate();
    detail::BakedNavMesh* mesh = detail::CurrentNavMesh();
    if (!system_ || !isActiveAndEnabled()) {
        WarnOnce("SetDestination on an agent that is disabled or has no NavigationSystem; it will not move");
        FailPath();
        return false;
    }
    if (!mesh) {
        WarnOnce("SetDestination with no navigation mesh; bake a NavMeshSurface first");
        FailPath();
        return false;
    }
    if (!EnsurePlaced()) {
        WarnOnce("not near the navigation mesh at " + Describe(transform()->position()) +
                 "; place it on walkable ground (or Warp it there)");
        FailPath();
        return false;
    }
    // Not yet carried away: a change of mind leaves the ride's start for the ground beside it.
    // It stands a hand's breadth short of the link's start: planned from the very point where
    // a link begins, a path's corners leave the link out and lead straight over the gap.
    if (link_ == LinkState::Waiting && linkCarried_ && transform()->changeStamp() == writtenStamp_) {
        const Vec3 back = Flat(linkStart_ - linkEnd_);
        PlaceAt(linkStart_ + (Length2(back) > 1e-4f ? back / Length2(back) * kLinkMouthStepBack : Vec3(0.0f)));
    }
    dtPolyRef ref = 0;
    Vec3 nearest;
    if (!mesh->FindNearest(target, Vec3(detail::BakedNavMesh::kDestinationReach), ref, nearest)) {
        FailPath();
        return false;
    }
    destination_ = nearest;
    pending_ = true;
    failed_ = false;
    return true;
}

void NavMeshAgent::FailPath() {
    pending_ = false;
    hasPath_ = false;
    failed_ = true;
    status_ = NavMeshPathStatus::Invalid;
    Invalidate();
}

void NavMeshAgent::ComputePath() {
    pending_ = false;
    arrived_ = false;
    Invalidate();
    detail::BakedNavMesh* mesh = detail::CurrentNavMesh();
    Motion& m = *motion_;
    dtPolyRef endRef = 0;
    Vec3 end;
    if (!mesh->FindNearest(requested_, Vec3(detail::BakedNavMesh::kDestinationReach), endRef, end)) {
        FailPath();
        return;
    }
    destination_ = end;
    const Vec3 start = detail::ToVec3(m.corridor.getPos());
    Vec3 reached = end;
    NavMeshPathStatus status = mesh->FindPath(m.corridor.getFirstPoly(), start, endRef, end, m.scratch, reached,
                                                &mesh->FilterFor(takesCarriedLinks));
    if (status == NavMeshPathStatus::Invalid) {
        FailPath();
        return;
    }
    if (m.scratch.size() >= size_t(kMaxPath)) {  // longer than a corridor holds: walk as far as it goes
        m.scratch.resize(size_t(kMaxPath - 1));
        float p[3];
        if (dtStatusSucceed(mesh->query->closestPointOnPoly(m.scratch.back(), &end.x, p, nullptr)))
            reached = detail::ToVec3(p);
        status = NavMeshPathStatus::Partial;
    }
    m.corridor.setCorridor(&reached.x, m.scratch.data(), int(m.scratch.size()));
    hasPath_ = true;
    failed_ = false;
    status_ = status;
}

void NavMeshAgent::ResetPath() {
    if (link_ != LinkState::None && isOnNavMesh()) PlaceAt(AgentPosition());
    link_ = LinkState::None;
    hasPath_ = pending_ = failed_ = arrived_ = false;
    if (isOnNavMesh()) motion_->corridor.reset(motion_->corridor.getFirstPoly(), &meshPos_.x);
    Invalidate();
}

bool NavMeshAgent::Warp(Vec3 position) {
    detail::BakedNavMesh* mesh = detail::CurrentNavMesh();
    if (!mesh) return false;
    dtPolyRef ref = 0;
    Vec3 nearest;
    if (!mesh->FindNearest(position, mesh->AgentSearchExtents(radius, height), ref, nearest)) return false;
    hasPath_ = pending_ = failed_ = arrived_ = false;
    velocity_ = Vec3(0.0f);
    return PlaceAt(position);
}

// ------------------------------------------------------------------ queries

const std::vector<Vec3>& NavMeshAgent::corners() const {
    if (!cornersDirty_ && link_ != LinkState::Waiting) return corners_;
    cornersDirty_ = false;
    corners_.clear();
    remaining_ = 0.0f;
    const detail::BakedNavMesh* mesh = detail::CurrentNavMesh();
    if (!hasPath_ || !mesh || mesh->generation != meshGeneration_) return corners_;
    const dtPathCorridor& c = motion_->corridor;
    const Vec3 corridorPos = detail::ToVec3(c.getPos());
    if (link_ != LinkState::None) corners_.push_back(AgentPosition());  // then the link's end
    mesh->StraightPath(corridorPos, detail::ToVec3(c.getTarget()), c.getPath(), c.getPathCount(), corners_);
    if (link_ == LinkState::None && !corners_.empty()) corners_.front() = meshPos_;
    for (size_t i = 1; i < corners_.size(); ++i) remaining_ += Distance(corners_[i - 1], corners_[i]);
    return corners_;
}

// A path is only as good as the mesh it was planned on: after a new bake the agent plans
// again at its next update, and with no mesh it has nowhere to go.
bool NavMeshAgent::hasPath() const { return hasPath_ && isOnNavMesh(); }

bool NavMeshAgent::pathPending() const { return pending_ || (hasPath_ && NavMesh::available() && !isOnNavMesh()); }

float NavMeshAgent::remainingDistance() const {
    if (pending_ || failed_ || (hasPath_ && !isOnNavMesh())) return Mathf::Infinity;
    if (!hasPath_) return 0.0f;
    corners();
    return remaining_;
}

Vec3 NavMeshAgent::steeringTarget() const {
    const std::vector<Vec3>& c = corners();
    return c.size() >= 2 ? c[1] : destination_;
}

OffMeshLinkData NavMeshAgent::currentOffMeshLinkData() const {
    OffMeshLinkData d;
    if (link_ == LinkState::None) return d;
    d.startPos = linkStart_;
    d.endPos = linkEnd_;
    d.valid = true;
    d.carried = linkCarried_;
    return d;
}

void NavMeshAgent::CompleteOffMeshLink() {
    if (link_ == LinkState::None) return;
    link_ = LinkState::None;
    linkCarried_ = false;
    // The corridor already stands at the link's end (Detour moved it when the link began).
    meshPos_ = linkEnd_;
    velocity_ = Vec3(0.0f);
    Invalidate();
    WriteTransform(Vec3(0.0f), 0.0f);
}

// ------------------------------------------------------------------ the update

void NavMeshAgent::Tick(float dt) {
    if (!motion_->ready || !EnsurePlaced()) {
        if (pending_) FailPath();
        return;
    }
    if (link_ == LinkState::None && transform()->changeStamp() != writtenStamp_) FollowExternalMove();
    if (pending_) ComputePath();
    if (!(dt > 0.0f)) return;

    if (link_ != LinkState::None) {
        if (autoTraverseOffMeshLink && !linkCarried_) {
            if (link_ == LinkState::Waiting) meshPos_ = AgentPosition();  // resume from where game code left it
            link_ = LinkState::Crossing;
            CrossLink(dt);
        } else {
            link_ = LinkState::Waiting;
            velocity_ = Vec3(0.0f);
        }
        return;
    }
    if (Resting() && StepAside(dt)) return;
    if (steppedAside_) {
        // The way is clear again. Pushed off its stopping point, it walks back to it.
        steppedAside_ = false;
        arrived_ = false;
    }
    if (!hasPath_ || isStopped) {
        Coast(dt);
        return;
    }
    // At rest: nothing changes until a new request, a push or a new stopping distance; or,
    // for one stopped short because its spot was taken, until the spot comes free.
    if (blocked_) {
        blocked_ = false;
        arrived_ = false;
    }
    if (arrived_ && arrivedStopping_ == stoppingDistance) return;
    FollowPath(dt);
}

void NavMeshAgent::Coast(float dt) {
    if (velocity_ == Vec3(0.0f)) return;
    const float a = std::max(acceleration, 0.01f);
    Vec3 v = Flat(velocity_);
    const float len = Length2(v);
    v = len <= a * dt ? Vec3(0.0f) : v * ((len - a * dt) / len);
    const Vec3 before = meshPos_;
    MoveTo(meshPos_ + v * dt);
    velocity_ = (meshPos_ - before) / dt;
    if (v == Vec3(0.0f)) velocity_ = Vec3(0.0f);
    WriteTransform(v, dt);
}

void NavMeshAgent::MoveTo(Vec3 p) {
    const detail::BakedNavMesh* mesh = detail::CurrentNavMesh();
    motion_->corridor.movePosition(&p.x, mesh->query, &mesh->FilterFor(takesCarriedLinks));
    meshPos_ = detail::ToVec3(motion_->corridor.getPos());
    Invalidate();
}

void NavMeshAgent::StopAt(Vec3 p, bool pathDone) {
    if (Distance(p, meshPos_) > 0.0f) MoveTo(p);
    velocity_ = Vec3(0.0f);
    arrived_ = true;
    arrivedStopping_ = stoppingDistance;
    if (pathDone) hasPath_ = false;
    Invalidate();
    WriteTransform(Vec3(0.0f), 0.0f);
}

void NavMeshAgent::FollowPath(float dt) {
    detail::BakedNavMesh* mesh = detail::CurrentNavMesh();
    Motion& m = *motion_;
    const Vec3 pos = meshPos_;
    int n = m.corridor.findCorners(m.cornerVerts, m.cornerFlags, m.cornerPolys, kMaxCorners, mesh->query,
                                   &mesh->FilterFor(takesCarriedLinks));
    m.cornerCount = n;
    const Vec3 target = detail::ToVec3(m.corridor.getTarget());
    if (n == 0) {
        StopAt(target, true);
        return;
    }
    // Shortcut the corridor when the corner after next is in plain sight (as Detour's crowd does).
    if (n >= 2) m.corridor.optimizePathVisibility(&m.cornerVerts[3], std::max(radius, 0.1f) * 30.0f, mesh->query,
                                                  &mesh->FilterFor(takesCarriedLinks));

    const bool endAhead = (m.cornerFlags[n - 1] & DT_STRAIGHTPATH_END) != 0;
    const bool linkAhead = (m.cornerFlags[n - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0;
    // Path length to the last corner found. On the final leg it is measured in 3D, as game
    // code measures how far the agent stands from its destination (on a ramp that is more
    // than the distance over the ground plan).
    float along = 0.0f;
    if (n == 1 && endAhead) {
        along = Distance(pos, target);
    } else {
        Vec3 prev = pos;
        for (int i = 0; i < n; ++i) {
            along += Distance2(prev, m.Corner(i));
            prev = m.Corner(i);
        }
    }
    const float toStop = along - std::max(stoppingDistance, 0.0f);
    if (endAhead && toStop <= kArriveEpsilon) {
        if (along <= kArriveEpsilon) StopAt(target, true);
        else StopAt(pos, false);
        return;
    }

    // How fast it may go: its speed, less when it must stop soon, and less ahead of a sharp
    // corner, both reachable by braking at `acceleration`. At a corner the agent turns with
    // its acceleration and so swings out a little, away from the wall it is rounding (the
    // inside of a bend is where the obstacle is); the corner speed keeps that swing small.
    const float a = std::max(acceleration, 0.01f);
    const float maxSpeed = std::max(speed, 0.0f);
    float wanted = maxSpeed;
    if (endAhead && autoBraking) wanted = std::min(wanted, std::sqrt(2.0f * a * toStop));
    const float d0 = Distance2(pos, m.Corner(0));
    const bool turnAhead =
        n >= 2 && !(m.cornerFlags[0] & (DT_STRAIGHTPATH_END | DT_STRAIGHTPATH_OFFMESH_CONNECTION));
    if (turnAhead) {
        // Right at the corner the way in is the way it is moving.
        const Vec3 in = d0 > 0.05f ? Normalized2(m.Corner(0) - pos) : Normalized2(velocity_);
        const float turnCos = glm::dot(in, Normalized2(m.Corner(1) - m.Corner(0)));
        const float cornerSpeed =
            std::clamp(std::sqrt(a * kCornerSwing / std::max(1.0f - turnCos, 1e-4f)), kMinCornerSpeed, maxSpeed);
        wanted = std::min(wanted, std::sqrt(cornerSpeed * cornerSpeed + 2.0f * a * d0));
    }
    // Head straight for the next corner (the path to it is clear), or past it for the one
    // after once this step reaches it.
    Vec3 v = Flat(velocity_);
    const Vec3 aim = turnAhead && d0 <= std::max(Length2(v) * dt, 0.02f) ? m.Corner(1) : m.Corner(0);
    desired_ = Normalized2(aim - pos) * wanted;
    // At the mouth of a link the mesh edge it leaves from looks like a wall to the sampler,
    // which would hold the agent short of the hop for ever: close to it, it goes straight in.
    const bool atLinkMouth = n == 1 && linkAhead && d0 <= radius * kLinkMouthRadii;
    const Vec3 desired = atLinkMouth ? desired_ : Avoid(desired_, maxSpeed);
    // Its spot is taken by one it gives way to, and it stands as close as it can get.
    if (n == 1 && endAhead && system_ && avoidIndex_ >= 0 &&
        system_->avoidance().Occupied(avoidIndex_, pos, target)) {
        StopAt(pos, false);
        blocked_ = true;
        return;
    }
    Vec3 dv = desired - v;
    const float dvLen = Length2(dv);
    if (dvLen > a * dt) dv *= a * dt / dvLen;
    v += dv;

    const float stepLen = Length2(v) * dt;
    if (n == 1 && endAhead && stepLen >= toStop) {  // the stop point is inside this step
        if (stoppingDistance <= 0.0f) StopAt(target, true);
        else StopAt(target + glm::normalize(pos - target) * stoppingDistance, false);
        return;
    }
    if (n == 1 && linkAhead && stepLen >= d0) {
        velocity_ = v;
        MoveTo(m.Corner(0));
        EnterLink();
        return;
    }
    const Vec3 before = pos;
    MoveTo(pos + v * dt);
    velocity_ = (meshPos_ - before) / dt;
    WriteTransform(v, dt);
}

// ------------------------------------------------------------------ avoidance

bool NavMeshAgent::Resting() const {
    return (!hasPath_ && !pending_) || isStopped || (arrived_ && arrivedStopping_ == stoppingDistance);
}

bool NavMeshAgent::AvoidanceEntry(detail::LocalAvoidance& avoidance) {
    avoidIndex_ = -1;
    if (link_ != LinkState::None || !isOnNavMesh()) return false;
    detail::LocalAvoidance::Entry e;
    e.position = meshPos_;
    e.velocity = velocity_;
    e.resting = Resting();
    e.desired = e.resting ? Vec3(0.0f) : desired_;
    e.radius = radius;
    e.height = height;
    e.priority = avoidancePriority;
    e.avoids = Avoids();
    avoidIndex_ = avoidance.Add(e);
    return avoidIndex_ >= 0;
}

Vec3 NavMeshAgent::Avoid(Vec3 desired, float maxSpeed) {
    if (!system_ || avoidIndex_ < 0 || !Avoids()) return desired;
    detail::LocalAvoidance& la = system_->avoidance();
    if (la.Gather(avoidIndex_, meshPos_) == 0) return desired;
    // The mesh edges around it, so it is not steered into a wall; refreshed as it moves.
    detail::BakedNavMesh* mesh = detail::CurrentNavMesh();
    Motion& m = *motion_;
    const float range = detail::LocalAvoidance::QueryRange(radius);
    const Vec3 centre = detail::ToVec3(m.boundary.getCenter());
    if (!(Distance2(centre, meshPos_) <= range * 0.25f))
        m.boundary.update(m.corridor.getFirstPoly(), &meshPos_.x, range, mesh->query, &mesh->FilterFor(takesCarriedLinks));
    return la.Steer(avoidIndex_, meshPos_, velocity_, desired, maxSpeed, obstacleAvoidanceType, &m.boundary);
}

bool NavMeshAgent::StepAside(float dt) {
    if (!system_ || avoidIndex_ < 0 || !Avoids()) return false;
    detail::LocalAvoidance& la = system_->avoidance();
    Vec3 away(0.0f);
    if (!la.Threatened(avoidIndex_, meshPos_, away)) return false;
    // It wants to stay where it is, a little toward out of the way: the sampler finds the
    // step that clears the one coming.
    const float maxSpeed = std::max(speed, 0.0f);
    const Vec3 wanted = Avoid(away * (0.05f * maxSpeed), maxSpeed);
    const float a = std::max(acceleration, 0.01f);
    Vec3 v = Flat(velocity_);
    Vec3 dv = wanted - v;
    const float dvLen = Length2(dv);
    if (dvLen > a * dt) dv *= a * dt / dvLen;
    v += dv;
    const Vec3 before = meshPos_;
    MoveTo(meshPos_ + v * dt);
    velocity_ = (meshPos_ - before) / dt;
    steppedAside_ = true;
    WriteTransform(Vec3(0.0f), dt);
    return true;
}

void NavMeshAgent::EnterLink() {
    detail::BakedNavMesh* mesh = detail::CurrentNavMesh();
    Motion& m = *motion_;
    dtPolyRef refs[2] = {0, 0};
    float start[3], end[3];
    const dtPolyRef linkRef = m.cornerPolys[m.cornerCount - 1];
    if (!m.corridor.moveOverOffmeshConnection(linkRef, refs, start, end, mesh->query)) {
        pending_ = true;  // the corridor lost the link: plan again next update
        return;
    }
    linkStart_ = detail::ToVec3(start);
    linkEnd_ = detail::ToVec3(end);
    meshPos_ = linkStart_;
    linkCarried_ = mesh->IsCarriedLink(linkRef);
    link_ = autoTraverseOffMeshLink && !linkCarried_ ? LinkState::Crossing : LinkState::Waiting;
    if (link_ == LinkState::Waiting) velocity_ = Vec3(0.0f);
    Invalidate();
    WriteTransform(linkEnd_ - linkStart_, 0.0f);
}

void NavMeshAgent::CrossLink(float dt) {
    const Vec3 before = meshPos_;
    meshPos_ = MoveTowards(meshPos_, linkEnd_, std::max(speed, 0.0f) * dt);
    velocity_ = (meshPos_ - before) / dt;
    Invalidate();
    WriteTransform(linkEnd_ - linkStart_, dt);
    if (Distance(meshPos_, linkEnd_) <= 1e-5f) {
        meshPos_ = linkEnd_;
        link_ = LinkState::None;
    }
}

void NavMeshAgent::WriteTransform(Vec3 facing, float dt) {
    Transform* t = transform();
    const Vec3 p = meshPos_ + Vec3(0.0f, baseOffset, 0.0f);
    if (updateRotation && dt > 0.0f && Length2(facing) > kTurnMinSpeed) {
        const Vec3 fwd = t->forward();
        const float yaw = Length2(fwd) > 1e-4f ? std::atan2(fwd.x, fwd.z) * Mathf::Rad2Deg : 0.0f;
        const float goal = std::atan2(facing.x, facing.z) * Mathf::Rad2Deg;
        const float maxTurn = std::max(angularSpeed, 0.0f) * dt;
        const float turn = std::clamp(DeltaAngle(yaw, goal), -maxTurn, maxTurn);
        if (std::fabs(turn) > 1e-3f) {
            t->SetPositionAndRotation(p, AngleAxis(yaw + turn, Vectors::up));
            writtenStamp_ = t->changeStamp();
            return;
        }
    }
    t->SetPosition(p);
    writtenStamp_ = t->changeStamp();
}

}  // namespace engine
