#include "engine/navigation/internal/LocalAvoidance.h"

#include <DetourCommon.h>
#include <DetourLocalBoundary.h>
#include <DetourObstacleAvoidance.h>
#include <DetourProximityGrid.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

constexpr int kMaxNeighbours = 6;   // as Detour's crowd: the nearest few decide the motion
constexpr int kMaxQueryIds = 64;
constexpr int kMaxSegments = 8;
// Kept between agents on top of their radii, so sampled velocities that graze do not overlap.
constexpr float kSkin = 0.05f;
// How far ahead a standing agent looks for a more important one coming its way.
constexpr float kThreatHorizon = 1.0f;

float Flat2(Vec3 v) { return v.x * v.x + v.z * v.z; }

dtObstacleAvoidanceParams ParamsFor(ObstacleAvoidanceType quality) {
    // Detour's defaults, with the sampling patterns of its sample's four quality levels.
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.4f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    switch (quality) {
        case ObstacleAvoidanceType::LowQualityObstacleAvoidance:
            p.velBias = 0.5f;
            p.adaptiveDivs = 5, p.adaptiveRings = 2, p.adaptiveDepth = 1;
            break;
        case ObstacleAvoidanceType::MedQualityObstacleAvoidance:
            p.velBias = 0.5f;
            p.adaptiveDivs = 5, p.adaptiveRings = 2, p.adaptiveDepth = 2;
            break;
        case ObstacleAvoidanceType::GoodQualityObstacleAvoidance:
            p.velBias = 0.5f;
            p.adaptiveDivs = 7, p.adaptiveRings = 2, p.adaptiveDepth = 3;
            break;
        default:
            p.velBias = 0.5f;
            p.adaptiveDivs = 7, p.adaptiveRings = 3, p.adaptiveDepth = 3;
            break;
    }
    return p;
}

// Earliest time in [0, horizon] at which two circles `gap` apart (b - a), closing at `rel`
// (b's velocity relative to a), come within `reach`; a negative value when they do not.
float TimeToContact(Vec3 gap, Vec3 rel, float reach, float horizon) {
    const float c = Flat2(gap) - reach * reach;
    if (c <= 0.0f) return 0.0f;
    const float a = Flat2(rel);
    const float b = gap.x * rel.x + gap.z * rel.z;
    if (a < 1e-8f || b >= 0.0f) return -1.0f;  // still, or moving apart
    const float disc = b * b - a * c;
    if (disc < 0.0f) return -1.0f;
    const float t = (-b - std::sqrt(disc)) / a;
    return t <= horizon ? t : -1.0f;
}

}  // namespace

void LocalAvoidance::GridDeleter::operator()(dtProximityGrid* g) const { dtFreeProximityGrid(g); }
void LocalAvoidance::QueryDeleter::operator()(dtObstacleAvoidanceQuery* q) const { dtFreeObstacleAvoidanceQuery(q); }

LocalAvoidance::LocalAvoidance() {
    query_.reset(dtAllocObstacleAvoidanceQuery());
    if (query_ && !query_->init(kMaxNeighbours, kMaxSegments)) query_.reset();
}

LocalAvoidance::~LocalAvoidance() = default;

float LocalAvoidance::QueryRange(float radius) { return std::max(radius * 12.0f, 3.0f); }

void LocalAvoidance::Clear() {
    entries_.clear();
    avoiders_ = 0;
    maxRadius_ = 0.0f;
    maxSpeed_ = 0.0f;
}

int LocalAvoidance::Add(const Entry& entry) {
    if (entries_.size() >= 0xffff) return -1;  // the grid's ids are 16-bit
    entries_.push_back(entry);
    Entry& e = entries_.back();
    e.priority = std::clamp(e.priority, 0, 99);
    e.radius = std::max(e.radius, 0.0f);
    if (e.avoids) ++avoiders_;
    maxRadius_ = std::max(maxRadius_, e.radius);
    maxSpeed_ = std::max(maxSpeed_, std::sqrt(Flat2(e.velocity)));
    return int(entries_.size()) - 1;
}

void LocalAvoidance::Build() {
    if (!active()) return;
    // Cells at least an agent wide, so each agent lands in at most four of them, and about
    // half a neighbour search wide, so a search hashes a few cells rather than a hundred.
    const float cell = std::max(2.0f * (maxRadius_ + kSkin), 0.5f * QueryRange(maxRadius_));
    const int pool = int(entries_.size()) * 4;
    if (!grid_ || cell != cellSize_ || pool > poolCapacity_) {
        grid_.reset(dtAllocProximityGrid());
        poolCapacity_ = std::max(pool, 64);
        cellSize_ = cell;
        if (grid_ && !grid_->init(poolCapacity_, cellSize_)) grid_.reset();
    }
    if (!grid_) return;
    grid_->clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const float r = e.radius + kSkin;
        grid_->addItem(static_cast<unsigned short>(i), e.position.x - r, e.position.z - r, e.position.x + r,
                       e.position.z + r);
    }
}

int LocalAvoidance::Query(Vec3 position, float range, unsigned short* ids, int maxIds) const {
    if (!grid_) return 0;
    return grid_->queryItems(position.x - range, position.z - range, position.x + range, position.z + range, ids,
                             maxIds);
}

int LocalAvoidance::Gather(int self, Vec3 position) {
    neighbours_.clear();
    if (!active() || !grid_ || self < 0 || size_t(self) >= entries_.size()) return 0;
    const Entry& me = entries_[size_t(self)];
    const float range = QueryRange(me.radius);
    unsigned short ids[kMaxQueryIds];
    const int n = Query(position, range + maxRadius_, ids, kMaxQueryIds);
    for (int k = 0; k < n; ++k) {
        const int i = ids[k];
        if (i == self) continue;
        const Entry& o = entries_[size_t(i)];
        // Never around one of less importance: that one gives way.
        if (o.priority > me.priority) continue;
        const Vec3 d = o.position - position;
        if (std::fabs(d.y) >= std::max(me.height, o.height)) continue;  // another floor
        const float dist = std::sqrt(Flat2(d));
        if (dist - o.radius > range) continue;
        const bool reciprocal = o.priority == me.priority && o.avoids && !o.resting;
        neighbours_.push_back({i, dist, reciprocal});
    }
    if (neighbours_.size() > size_t(kMaxNeighbours)) {
        std::partial_sort(neighbours_.begin(), neighbours_.begin() + kMaxNeighbours, neighbours_.end(),
                          [](const Neighbour& a, const Neighbour& b) { return a.distance < b.distance; });
        neighbours_.resize(size_t(kMaxNeighbours));
    }
    return int(neighbours_.size());
}

Vec3 LocalAvoidance::Steer(int self, Vec3 position, Vec3 velocity, Vec3 desired, float maxSpeed,
                           ObstacleAvoidanceType quality, const dtLocalBoundary* boundary) {
    if (!query_ || neighbours_.empty() || !(maxSpeed > 0.0f) || Flat2(desired) <= 0.0f) return desired;
    const Entry& me = entries_[size_t(self)];
    query_->reset();
    const Vec3 v = Vec3(velocity.x, 0.0f, velocity.z);
    for (const Neighbour& nb : neighbours_) {
        const Entry& o = entries_[size_t(nb.index)];
        // Detour's sampler assumes the other takes half of the avoiding (it tests 2v - v_now
        // against the other's velocity). For one that will not, hand it the velocity that
        // makes the test the plain one: the whole of the avoiding is ours.
        const Vec3 ov = nb.reciprocal ? o.velocity : o.velocity * 2.0f - v;
        query_->addCircle(&o.position.x, o.radius + kSkin, &ov.x, &o.desired.x);
    }
    if (boundary) {
        for (int j = 0; j < boundary->getSegmentCount(); ++j) {
            const float* s = boundary->getSegment(j);
            if (dtTriArea2D(&position.x, s, s + 3) < 0.0f) continue;  // edges behind the agent
            query_->addSegment(s, s + 3);
        }
    }
    const dtObstacleAvoidanceParams params = ParamsFor(quality);
    Vec3 out = desired;
    query_->sampleVelocityAdaptive(&position.x, me.radius, maxSpeed, &v.x, &desired.x, &out.x, &params);
    out.y = 0.0f;
    if (!std::isfinite(out.x) || !std::isfinite(out.z)) return desired;
    return out;
}

bool LocalAvoidance::Threatened(int self, Vec3 position, Vec3& away) const {
    if (!active() || !grid_ || self < 0 || size_t(self) >= entries_.size()) return false;
    const Entry& me = entries_[size_t(self)];
    unsigned short ids[kMaxQueryIds];
    const float range = me.radius + maxRadius_ + kSkin + maxSpeed_ * kThreatHorizon;
    const int n = Query(position, range, ids, kMaxQueryIds);
    for (int k = 0; k < n; ++k) {
        const int i = ids[k];
        if (i == self) continue;
        const Entry& o = entries_[size_t(i)];
        if (o.priority >= me.priority) continue;
        const Vec3 gap = position - o.position;
        if (std::fabs(gap.y) >= std::max(me.height, o.height)) continue;
        if (TimeToContact(gap, -o.velocity, me.radius + o.radius + kSkin, kThreatHorizon) < 0.0f) continue;
        // Out of its road: square off its line of motion, on the side the agent already is.
        Vec3 side = Vec3(gap.x, 0.0f, gap.z);
        const float speed2 = Flat2(o.velocity);
        if (speed2 > 1e-6f) {
            const Vec3 dir = Vec3(o.velocity.x, 0.0f, o.velocity.z) / std::sqrt(speed2);
            side -= dir * (side.x * dir.x + side.z * dir.z);
            if (Flat2(side) < 1e-6f) side = Vec3(dir.z, 0.0f, -dir.x);  // dead ahead: to its right
        } else if (Flat2(side) < 1e-6f) {
            side = Vec3(1.0f, 0.0f, 0.0f);
        }
        away = side / std::sqrt(Flat2(side));
        return true;
    }
    return false;
}

bool LocalAvoidance::Occupied(int self, Vec3 position, Vec3 point) const {
    if (!active() || self < 0 || size_t(self) >= entries_.size()) return false;
    const Entry& me = entries_[size_t(self)];
    for (const Neighbour& nb : neighbours_) {
        const Entry& o = entries_[size_t(nb.index)];
        if (!o.resting) continue;
        const float reach = me.radius + o.radius + kSkin;
        if (Flat2(point - o.position) < reach * reach &&
            Flat2(position - o.position) <= (reach + 0.1f) * (reach + 0.1f))
            return true;
    }
    return false;
}

}  // namespace engine::detail
