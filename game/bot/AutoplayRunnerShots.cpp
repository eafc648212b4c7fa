// The bot and the gunmen's shots in flight. A shooter's shot crawls (a metre a second) and
// flies on after its gunman has fallen, aimed at where the father stood when it left: minutes
// later it may still be crossing the track. A player sees it coming and lets it pass, or steps
// out of its line; the bot does the same instead of walking on into it.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/bot/AutoplayRunner.h"
#include "game/bot/PathGeometry.h"
#include "game/bot/TapAim.h"
#include "game/characters/EnemyBullet.h"
#include "game/content/prefabs/FatherPrefab.h"
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>

namespace game::bot {

using engine::Vec3;

namespace {

// How far ahead in time a shot's flight is weighed against the father's walk.
constexpr float kShotHorizon = 2.5f;
constexpr float kShotStep = 0.05f;
// Nearer than this (flat, between his middle and the shot's), the shot meets him: his body is
// a 1.1 m square, the shot 0.22 m across its middle; the rest is margin.
constexpr float kShotBerth = 1.3f;
// A shot this far off is not worth a look.
constexpr float kShotNoticed = 25.0f;
// The stream of the fire control runs straight down the level from his chest: a shot ahead
// of him within this of his line is met by it before it reaches him.
constexpr float kStreamWidth = 0.5f;
// Waiting longer than this for a shot to pass, he steps out of the way instead.
constexpr double kShotPatience = 1.0;
// The steps aside that are tried, across the shot's line.
constexpr float kSideSteps[] = {1.8f, 2.6f, 3.4f};

Vec3 Flat(Vec3 v) { return Vec3(v.x, 0.0f, v.z); }

}  // namespace

std::vector<AutoplayRunner::Shot> AutoplayRunner::ShotsInFlight(Vec3 from) const {
    std::vector<Shot> shots;
    if (!engine::World::HasCurrent()) return shots;
    for (EnemyBullet* b : engine::FindObjectsOfType<EnemyBullet>()) {
        if (b->gameObject()->isDestroyPending()) continue;
        Shot s;
        s.at = Flat(b->transform()->position());
        if (FlatDistance(s.at, from) > kShotNoticed) continue;
        const Vec3 dir = Flat(b->transform()->forward());
        if (glm::length(dir) < 1e-3f) continue;
        s.velocity = glm::normalize(dir) * EnemyBullet::kSpeed;
        // Held FIRE meets a shot coming down his line before it reaches him.
        if (holdingFire_ && s.at.z > from.z && std::fabs(s.at.x - from.x) < kStreamWidth) continue;
        shots.push_back(s);
    }
    return shots;
}

bool AutoplayRunner::ShotMeets(const std::vector<Shot>& shots, Vec3 from, const std::vector<Vec3>& walk,
                               Vec3* where) const {
    const bool walking = walk.size() >= 2;
    for (float t = 0.0f; t <= kShotHorizon; t += kShotStep) {
        const Vec3 him = walking ? Flat(PointAlong(walk, prefabs::kFatherSpeed * t)) : Flat(from);
        for (const Shot& s : shots) {
            const Vec3 shot = s.at + s.velocity * t;
            if (FlatDistance(him, shot) < kShotBerth) {
                if (where) *where = s.at;
                return true;
            }
        }
    }
    return false;
}

std::vector<Vec3> AutoplayRunner::CurrentWalk(Vec3 from) const {
    PlayerController* pc = PlayerController::_instance();
    engine::NavMeshAgent* agent = pc ? pc->agent() : nullptr;
    // The path line under his feet shows where he is going.
    if (!agent || !agent->hasPath() || agent->remainingDistance() < 0.3f) return {};
    std::vector<Vec3> walk{from};
    for (const Vec3& c : agent->corners()) {
        if (FlatDistance(c, walk.back()) > 0.05f) walk.push_back(c);
    }
    return walk.size() >= 2 ? walk : std::vector<Vec3>{};
}

void AutoplayRunner::HoldStill(Vec3 from, double now) {
    tappedCurrent_ = false;  // what he was walking to is tapped afresh once the way is clear
    if (CurrentWalk(from).empty()) return;  // already standing
    const TapAim aim = AimAt(from, 0.8f);
    if (!aim.ok || now - lastTap_ < 0.1) return;
    ReleaseFire();
    engine::Input::PushTap(aim.screen);
    ++taps_;
    lastTap_ = now;
}

bool AutoplayRunner::KeepClearOfShots(Vec3 from, double now) {
    const std::vector<Shot> shots = ShotsInFlight(from);
    if (shots.empty()) {
        shotWaitSince_ = -1.0;
        return false;
    }
    Vec3 shot(0.0f);
    if (ShotMeets(shots, from, {}, &shot)) return StepAcross(from, shots, shot, now);
    const std::vector<Vec3> walk = CurrentWalk(from);
    if (walk.empty() || !ShotMeets(shots, from, walk, &shot)) return false;
    if (shotWaitSince_ < 0.0) shotWaitSince_ = now;
    if (now - shotWaitSince_ > kShotPatience) return StepAcross(from, shots, shot, now);
    HoldStill(from, now);
    lastDecision_ = "let the shot at " + FlatText(shot) + " pass";
    return true;
}

bool AutoplayRunner::WaitForShot(Vec3 from, Vec3 to, double now) {
    if (settings_.player != PlayerModel::Expert) return false;
    const std::vector<Shot> shots = ShotsInFlight(from);
    std::vector<Vec3> walk = WalkPath(from, to, 1.0f);
    if (walk.empty()) walk = {from, to};
    Vec3 shot(0.0f);
    if (shots.empty() || !ShotMeets(shots, from, walk, &shot)) {
        shotWaitSince_ = -1.0;
        return false;
    }
    if (shotWaitSince_ < 0.0) shotWaitSince_ = now;
    if (now - shotWaitSince_ > kShotPatience && StepAcross(from, shots, shot, now)) return true;
    lastDecision_ = "let the shot at " + FlatText(shot) + " pass";
    return true;
}

bool AutoplayRunner::StepAcross(Vec3 from, const std::vector<Shot>& shots, Vec3 shot, double now) {
    // Across the line of the shot that threatens, to a spot it misses by the walk there too.
    Vec3 across(1.0f, 0.0f, 0.0f);
    for (const Shot& s : shots) {
        if (FlatDistance(s.at, shot) < 0.01f && glm::length(s.velocity) > 1e-3f) {
            across = glm::normalize(Vec3(-s.velocity.z, 0.0f, s.velocity.x));
        }
    }
    for (float d : kSideSteps) {
        for (float sign : {1.0f, -1.0f}) {
            engine::NavMeshHit hit;
            if (!engine::NavMesh::SamplePosition(from + across * (d * sign), 0.4f, hit)) continue;
            const Vec3 to(hit.position.x, 0.05f, hit.position.z);
            const std::vector<Vec3> step = WalkPath(from, to, 0.4f);
            if (step.empty() || PathLength(step) > d + 1.5f) continue;
            if (FirstBlock(step, now).hazard >= 0 || ShotMeets(shots, from, step, nullptr)) continue;
            if (ShotMeets(shots, to, {}, nullptr)) continue;
            lastDecision_ = "step out of the shot at " + FlatText(shot);
            if (now - lastTap_ < settings_.tapInterval) return true;
            const TapAim aim = AimAt(to, 0.6f);
            if (!aim.ok) continue;
            ReleaseFire();
            engine::Input::PushTap(aim.screen);
            ++taps_;
            lastTap_ = now;
            tappedCurrent_ = false;
            detour_ = {};
            shotWaitSince_ = -1.0;
            lastDecision_ += ", tap " + FlatText(aim.landing);
            return true;
        }
    }
    // Nowhere better to be: on with whatever he was doing.
    return false;
}

}  // namespace game::bot
