// The bot at a fork: the way to the finish the navigation mesh gives is the shortest, which at
// a fork is the short way with its hazard on it. A player who sees that hazard weighs it
// against the walk round: the long way is taken when what waits on the short way costs more
// than the extra metres, and then the coins on the short way are left there.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/bot/AutoplayRunner.h"
#include "game/bot/PathGeometry.h"
#include "game/content/terrain/ForkLayout.h"

#include <cmath>

namespace game::bot {

using engine::Vec3;

namespace {

// What each kind of trouble on a way is worth in metres of walking round it. Spikes and bars
// take most of the stack; a sweeping wall is a crossing to time; a brute's reach is kept out
// of; a gate opens in time. Guards are worth their kick, gunmen a fight from in front.
constexpr float kStaticCost = 40.0f;
constexpr float kCrossingCost = 20.0f;
constexpr float kKeepOutCost = 14.0f;
constexpr float kGateCost = 4.0f;
constexpr float kGuardCost = 3.0f;
constexpr float kShooterCost = 8.0f;
// A foe counts against a way when it stands this close to it.
constexpr float kFoeNear = 3.0f;

// The shortest distance from `p` to the path (flat).
float DistanceToPath(const std::vector<Vec3>& path, Vec3 p) {
    float off = 0.0f;
    RemainingPath(path, p, off);
    return off;
}

}  // namespace

float AutoplayRunner::WayCost(const std::vector<Vec3>& way, double now) const {
    if (way.size() < 2) return engine::Mathf::Infinity;
    float cost = PathLength(way);
    const std::vector<Hazard>& hazards = survey_.hazards();
    for (size_t i = 0; i < hazards.size(); ++i) {
        const Hazard& h = hazards[i];
        if (!h.live()) continue;
        if (FirstContact(way, h.bounds(), settings_.clearance) < 0.0f) continue;
        if (h.crossing) cost += kCrossingCost;
        else if (h.zoned) cost += kKeepOutCost;
        else if (Cycling(int(i), now)) cost += kGateCost;
        else cost += kStaticCost;
    }
    for (const Foe& f : survey_.foes()) {
        if (!f.alive() || DistanceToPath(way, f.position()) > kFoeNear) continue;
        cost += f.kind == FoeKind::Guard ? kGuardCost : kShooterCost;
    }
    return cost;
}

std::vector<Vec3> AutoplayRunner::ForkWay(Vec3 from, const std::vector<Vec3>& path) const {
    if (!survey_.level() || path.size() < 2) return path;
    for (const terrain::ForkLayout* fork : survey_.level()->GetComponentsInChildren<terrain::ForkLayout>()) {
        std::vector<Vec3> longWay;
        if (LongWayBetter(*fork, from, path.back(), &longWay)) return longWay;
    }
    return path;
}

bool AutoplayRunner::LongWayBetter(const terrain::ForkLayout& fork, Vec3 from, Vec3 end, std::vector<Vec3>* way) const {
    // Ahead of the father, and not yet halfway along (from there the mesh's way is his).
    if (fork.transform()->InverseTransformPoint(from).z > fork.shape.length * 0.5f) return false;
    if (fork.transform()->InverseTransformPoint(end).z < fork.shape.length) return false;
    const double now = engine::World::HasCurrent() ? engine::World::Current().unscaledTime() : 0.0;
    const Vec3 shortMid = fork.ShortWayMiddle(), longMid = fork.LongWayMiddle();
    const std::vector<Vec3> shortWay = JoinPaths(WalkPath(from, shortMid, 1.0f), WalkPath(shortMid, end, 3.0f));
    std::vector<Vec3> longWay = JoinPaths(WalkPath(from, longMid, 1.0f), WalkPath(longMid, end, 3.0f));
    if (longWay.size() < 2 || shortWay.size() < 2) return false;
    if (WayCost(longWay, now) >= WayCost(shortWay, now)) return false;
    if (way) *way = std::move(longWay);
    return true;
}

bool AutoplayRunner::OnAvoidedWay(Vec3 from, Vec3 at) const {
    if (!survey_.level() || !survey_.hasFinish()) return false;
    for (const terrain::ForkLayout* fork : survey_.level()->GetComponentsInChildren<terrain::ForkLayout>()) {
        // On the short way's strip, between the crossings at both ends.
        const Vec3 local = fork->transform()->InverseTransformPoint(at);
        const terrain::ForkShape& s = fork->shape;
        const float x = s.longWayLeft ? local.x : -local.x;
        if (local.z < s.branchWidth || local.z > s.length - s.branchWidth || x < s.ShortEdge()) continue;
        if (LongWayBetter(*fork, from, survey_.finish(), nullptr)) return true;
    }
    return false;
}

}  // namespace game::bot
