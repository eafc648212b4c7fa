// The bot's eye for obstacles: which gates move, the first obstacle a way meets, the ways
// round it (beside it, through another gap of the same wall, straight through a gate's
// middle) and the waits in front of a shut gate.
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "game/bot/AutoplayRunner.h"
#include "game/bot/PathGeometry.h"

#include <algorithm>
#include <cmath>

namespace game::bot {

using engine::Vec3;

namespace {

// Obstacles wholly above this height pass over the stack.
constexpr float kStackTop = 1.6f;
// How far out from the father's line the stacked balls really reach (the clearance on top of
// it is margin). Inside the margin already, only a way that meets the obstacle itself counts.
constexpr float kStackReach = 0.45f;
// Where the way through a gate starts and ends, in front of and behind its middle.
constexpr float kGateApproach = 2.2f;
// Half the width of a gate's opening, posts included.
constexpr float kGateOpening = 2.0f;
// A shut leaf lies across the gate's line, give or take its thickness and the stack's reach.
constexpr float kGateLine = 0.6f;
// A gate that has not moved for this long is one whose colour nobody calls: a wall.
constexpr double kStill = 2.5;

}  // namespace

void AutoplayRunner::WatchHazards(double now) {
    const std::vector<Hazard>& hazards = survey_.hazards();
    if (watch_.size() != hazards.size()) {
        watch_.assign(hazards.size(), {});
        for (HazardWatch& w : watch_) w.firstSeen = now;
    }
    if (sweepSeen_.size() != hazards.size()) {
        sweepSeen_.assign(hazards.size(), Vec3(0.0f));
        sweepVelocity_.assign(hazards.size(), Vec3(0.0f));
        sweepTurned_.assign(hazards.size(), -1.0);
        sweepHalfPeriod_.assign(hazards.size(), 0.0);
        for (size_t i = 0; i < hazards.size(); ++i) {
            if (hazards[i].live()) sweepSeen_[i] = hazards[i].collider->bounds().center;
        }
    }
    for (size_t i = 0; i < hazards.size(); ++i) {
        if (!hazards[i].live()) continue;
        if (hazards[i].crossing) {
            // Which way the wall swings, from where it was at the last look.
            const Vec3 at = hazards[i].collider->bounds().center;
            const Vec3 v = (at - sweepSeen_[i]) / std::max(1e-3f, settings_.decisionInterval);
            // A turn back: the time between two turns is half its swing. Near a turn the wall
            // hardly moves between two looks, so the way it goes is judged by the last look it
            // clearly moved at: a look that straddles the turn must not hide it.
            sweepSeen_[i] = at;
            if (glm::length(v) > 0.05f) {
                if (glm::dot(v, sweepVelocity_[i]) < 0.0f && glm::length(sweepVelocity_[i]) > 0.05f) {
                    if (sweepTurned_[i] >= 0.0 && now - sweepTurned_[i] > 0.3) sweepHalfPeriod_[i] = now - sweepTurned_[i];
                    sweepTurned_[i] = now;
                }
                sweepVelocity_[i] = v;
            }
        }
        const Vec3 c = hazards[i].bounds().center;
        HazardWatch& w = watch_[i];
        if (w.seen && FlatDistance(c, w.lastCenter) > 0.03f) w.lastMoved = now;
        w.lastCenter = c;
        w.seen = true;
    }
}

bool AutoplayRunner::Cycling(int i, double now) const {
    const Hazard& h = survey_.hazards()[size_t(i)];
    if (!h.moving || size_t(i) >= watch_.size()) return false;
    const HazardWatch& w = watch_[size_t(i)];
    if (w.stuck) return false;
    return now - w.firstSeen < kStill || now - w.lastMoved < kStill;
}

AutoplayRunner::Block AutoplayRunner::FirstBlock(const std::vector<Vec3>& path, double now, bool staticOnly,
                                                 float upTo) const {
    Block first;
    const std::vector<Hazard>& hazards = survey_.hazards();
    for (size_t i = 0; i < hazards.size(); ++i) {
        const Hazard& h = hazards[i];
        if (!h.live()) continue;
        const engine::Bounds b = h.bounds();
        if (b.min().y > kStackTop || b.max().y < 0.0f) continue;
        const bool cycling = Cycling(int(i), now);
        if (staticOnly && cycling) continue;
        float a = FirstContact(path, b, settings_.clearance);
        if (a >= 0.0f && a < 0.3f) a = FirstContact(path, b, kStackReach);
        if (a < 0.0f || a > upTo || a >= first.along) continue;
        first.hazard = int(i);
        first.along = a;
        first.cycling = cycling;
    }
    return first;
}

bool AutoplayRunner::FindWayRound(Vec3 from, Vec3 target, const Block& block, double now, bool throughGates,
                                  std::vector<Vec3>& out) const {
    // Points beside the obstacle and across the track level with it, in front of it and past
    // it: the way round may be a gap further along the same wall.
    const engine::Bounds b = survey_.hazards()[size_t(block.hazard)].bounds();
    const float e = settings_.clearance + 0.5f;
    const int ownGate = block.cycling ? survey_.hazards()[size_t(block.hazard)].gate : -1;
    std::vector<float> xs{b.min().x - e, b.max().x + e};
    for (int k = 1; k <= 7; ++k) {
        xs.push_back(b.center.x - 1.5f * float(k));
        xs.push_back(b.center.x + 1.5f * float(k));
    }
    const float zs[5] = {b.min().z - e - 1.2f, b.min().z - e, b.center.z, b.max().z + e, b.max().z + e + 1.2f};
    float bestCost = engine::Mathf::Infinity;
    for (float x : xs) {
        for (float z : zs) {
            if (x > b.min().x - e + 0.01f && x < b.max().x + e - 0.01f && z > b.min().z - e && z < b.max().z + e)
                continue;  // in the obstacle's own berth
            engine::NavMeshHit hit;
            if (!engine::NavMesh::SamplePosition(Vec3(x, 0.05f, z), 0.4f, hit)) continue;
            const Vec3 c = hit.position;
            const std::vector<Vec3> toSide = WalkPath(from, c, 0.5f);
            if (toSide.empty() || FirstBlock(toSide, now, throughGates).hazard >= 0) continue;
            const std::vector<Vec3> onward = WalkPath(c, target, 1.5f);
            if (onward.empty() || FirstContact(onward, b, settings_.clearance) >= 0.0f) continue;
            // Past one leaf through the other half of the same gate is no way round: both leaves
            // swing together, and the half that is clear now shuts with the other.
            if (ownGate >= 0 && CrossesGate(JoinPaths(toSide, onward), ownGate)) continue;
            float cost = PathLength(toSide) + PathLength(onward);
            if (throughGates && FirstBlock(toSide, now).hazard >= 0) cost += 4.0f;  // a gate to wait for
            const Block later = FirstBlock(onward, now, false, settings_.lookAhead);
            // A way on through a gate that stays shut (one no thumb opens) is no way round.
            if (later.hazard >= 0 && !later.cycling && survey_.hazards()[size_t(later.hazard)].moving) continue;
            if (later.hazard >= 0) cost += later.cycling ? 3.0f : 6.0f;  // more to see to on the way on
            if (cost < bestCost) {
                bestCost = cost;
                out = JoinPaths(toSide, onward);
            }
        }
    }
    if (throughGates) {
        // Through another gate of the same wall, straight through its middle.
        for (size_t g = 0; g < survey_.gates().size(); ++g) {
            const Gate& gate = survey_.gates()[g];
            if (gate.hazards.empty() || !gate.root || !Cycling(gate.hazards.front(), now)) continue;
            if (FlatDistance(gate.root->position(), from) > settings_.lookAhead + 4.0f) continue;
            const std::vector<Vec3> way = ThroughGate(from, int(g), target);
            if (way.empty() || FirstContact(way, b, settings_.clearance) >= 0.0f) continue;
            if (FirstBlock(way, now, true, settings_.lookAhead).hazard >= 0) continue;
            const float cost = PathLength(way) + 4.0f;
            if (cost < bestCost) {
                bestCost = cost;
                out = way;
            }
        }
    }
    return bestCost < engine::Mathf::Infinity;
}

bool AutoplayRunner::CrossesGate(const std::vector<Vec3>& path, int gate) const {
    if (gate < 0 || size_t(gate) >= survey_.gates().size()) return false;
    const engine::Transform* root = survey_.gates()[size_t(gate)].root.get();
    if (!root) return false;
    const Vec3 centre = root->position();
    Vec3 forward = root->forward();
    forward.y = 0.0f;
    if (glm::length(forward) < 1e-3f) return false;
    forward = glm::normalize(forward);
    for (size_t i = 1; i < path.size(); ++i) {
        const float da = glm::dot(path[i - 1] - centre, forward), db = glm::dot(path[i] - centre, forward);
        if ((da > 0.0f) == (db > 0.0f) || da == db) continue;
        const Vec3 at = path[i - 1] + (path[i] - path[i - 1]) * (da / (da - db));
        if (FlatDistance(at, centre) < kGateOpening) return true;
    }
    return false;
}

std::vector<Vec3> AutoplayRunner::ThroughGate(Vec3 from, int gate, Vec3 target) const {
    if (gate < 0 || size_t(gate) >= survey_.gates().size()) return {};
    const engine::Transform* root = survey_.gates()[size_t(gate)].root.get();
    if (!root) return {};
    const Vec3 centre = root->position();
    Vec3 forward = root->forward();
    forward.y = 0.0f;
    if (glm::length(forward) < 1e-3f) return {};
    forward = glm::normalize(forward);
    if (glm::dot(target - from, forward) < 0.0f) forward = -forward;
    const Vec3 before = centre - forward * kGateApproach, after = centre + forward * kGateApproach;
    const std::vector<Vec3> in = WalkPath(from, before, 0.6f);
    const std::vector<Vec3> across = WalkPath(before, after, 0.6f);
    const std::vector<Vec3> out = WalkPath(after, target, 1.5f);
    if (in.empty() || across.size() != 2 || out.empty()) return {};  // not a straight walk through
    return JoinPaths(JoinPaths(in, across), out);
}

bool AutoplayRunner::PassGate(Vec3 from, const Block& block, Goal& goal, double now) {
    const Hazard& h = survey_.hazards()[size_t(block.hazard)];
    std::vector<Vec3> way = ThroughGate(from, h.gate, goal.end);
    if (way.empty()) return false;
    const Vec3 centre = survey_.gates()[size_t(h.gate)].root->position();
    if (!detour_.active || detour_.gate != h.gate || FlatDistance(detour_.end, goal.end) > 0.5f) {
        detour_.active = true;
        detour_.gate = h.gate;
        detour_.kind = goal.kind == GoalKind::Finish ? GoalKind::Route : goal.kind;
        detour_.pickup = goal.pickup;
        detour_.end = goal.end;
        detour_.path = way;
        detour_.passZ = centre.z + kGateApproach;
        detour_.until = now + 15.0;
        detour_.why = std::string(goal.kind == GoalKind::Pickup ? "pickup at " + FlatText(goal.end) : "on toward the finish") +
                      ", through the gate at " + FlatText(centre);
    }
    float off = 0.0f;
    goal.path = RemainingPath(detour_.path, from, off);
    goal.why = detour_.why;
    if (goal.kind == GoalKind::Finish) goal.kind = GoalKind::Route;
    // Shut: wait in front of it. Open: walk straight through the middle. A leaf met past the
    // gate's own line is an open one, swung back beside the way on: waiting for it would mean
    // standing behind the gate, where its leaves swing shut and open again.
    float offLine = 0.0f;
    const float gateAlong = PathLength(goal.path) - PathLength(RemainingPath(goal.path, centre, offLine));
    const Block shut = FirstBlock(goal.path, now, false, settings_.lookAhead);
    if (shut.hazard >= 0 && survey_.hazards()[size_t(shut.hazard)].gate == h.gate && shut.along >= 0.3f &&
        shut.along <= gateAlong + kGateLine) {
        goal.kind = GoalKind::Wait;
        goal.hazard = shut.hazard;
        goal.tap = PointAlong(goal.path, std::max(0.3f, shut.along - settings_.standoff));
        goal.why = "wait for the gate at " + FlatText(centre);
        return true;
    }
    goal.tap = TapPointOf(from, goal.path);
    return true;
}

bool AutoplayRunner::TapPastSweep(Goal& goal, const Block& first, const engine::Bounds& sweep) const {
    // The tap that takes him across lands beyond where the wall sweeps: one that lands inside
    // it would stop him there (a person looks again only a moment later).
    const float length = PathLength(goal.path);
    const engine::Bounds berth(sweep.center, sweep.size() + Vec3(2.0f * settings_.clearance, 0.0f, 2.0f * settings_.clearance));
    const auto inside = [&](Vec3 p) {
        return std::fabs(p.x - berth.center.x) <= berth.extents.x && std::fabs(p.z - berth.center.z) <= berth.extents.z;
    };
    float beyond = length + 1.0f;
    bool entered = false;
    for (float d = std::max(0.0f, first.along - 0.5f); d <= length; d += 0.25f) {
        const bool in = inside(PointAlong(goal.path, d));
        entered = entered || in;
        if (!entered || in) continue;
        beyond = d + 1.0f;
        break;
    }
    // Not yet in it: only a tap past it starts the crossing. In it already: any way on.
    if (first.along >= 0.3f) goal.tapBeyond = beyond - 1.0f;
    // He comes to a stop a little short of where he is sent: a tap just past the sweep would
    // leave him in it.
    float off = 0.0f;
    const float tapAlong = length - PathLength(RemainingPath(goal.path, goal.tap, off));
    if (inside(goal.tap) || tapAlong < beyond) goal.tap = PointAlongExtended(goal.path, beyond);
    return true;
}

bool AutoplayRunner::Guard(Vec3 from, Goal& goal, double now) {
    if (goal.path.size() < 2) return true;
    const Block first = FirstBlock(goal.path, now, false, settings_.lookAhead);
    if (first.hazard < 0) return true;
    const engine::Bounds b = survey_.hazards()[size_t(first.hazard)].bounds();
    std::vector<Vec3> way;
    const bool round = FindWayRound(from, goal.end, first, now, false, way) ||
                       (!first.cycling && FindWayRound(from, goal.end, first, now, true, way));
    if (round) {
        detour_.active = true;
        detour_.gate = -1;
        detour_.kind = goal.kind == GoalKind::Finish ? GoalKind::Route : goal.kind;
        detour_.pickup = goal.pickup;
        detour_.end = goal.end;
        detour_.path = way;
        detour_.passZ = b.max().z + settings_.clearance + 0.5f;
        detour_.until = now + 10.0;
        detour_.why = goal.why + ", round the obstacle at " + FlatText(b.center);
        goal.path = way;
        goal.tap = TapPointOf(from, way);
        goal.why = detour_.why;
        if (goal.kind == GoalKind::Finish) goal.kind = GoalKind::Route;
        return true;
    }
    if (first.cycling && PassGate(from, first, goal, now)) return true;
    if (survey_.hazards()[size_t(first.hazard)].crossing) {
        // A sweeping wall with no room round it: wait short of its sweep until it swings away.
        // Once on the way across (or in it already), the only safe way is on: never stop
        // where it sweeps.
        const bool committed = sweepCommit_ == first.hazard && now < sweepCommitUntil_;
        if (committed || first.along < 0.3f) return TapPastSweep(goal, first, b);
        // Its swing is judged from the waiting spot, just short of it: from further back the
        // wall would be somewhere else by the time the father got there.
        if (first.along < 2.6f && CrossingClear(first.hazard, goal.path, first.along, now)) {
            sweepCommit_ = first.hazard;
            sweepCommitUntil_ = now + 2.5;
            return TapPastSweep(goal, first, b);
        }
        goal.kind = GoalKind::Wait;
        goal.hazard = first.hazard;
        goal.tap = PointAlong(goal.path, std::max(0.3f, first.along - 2.0f));
        goal.why = "wait for the sweeping wall at " + FlatText(b.center);
        return true;
    }
    // No way round a fixed obstacle. A pickup behind it is not worth it: spikes and bars take
    // a ball for every ball that drops into them, which is most of the pile. The way on is.
    return goal.kind != GoalKind::Pickup;
}

}  // namespace game::bot
