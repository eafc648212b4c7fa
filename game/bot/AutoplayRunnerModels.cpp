// The sensible and naive players: people of two kinds, as the bot plays them. Each looks at
// the scene now and then, decides, and acts a reaction time later through the same taps and
// FIRE presses a person makes.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMesh.h"
#include "game/bot/AutoplayRunner.h"
#include "game/bot/PathGeometry.h"
#include "game/bot/TapAim.h"
#include "game/characters/BossBullet.h"
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>

namespace game::bot {

using engine::Vec3;

namespace {

// How often each looks at the scene (seconds), and how long after it acts.
constexpr double kNaiveLook = 1.0;
constexpr float kNaiveReaction = 0.5f;
constexpr float kSensibleReaction = 0.35f;
// The naive player's tap: this far ahead on the track.
constexpr float kNaiveAhead = 4.0f;
// What the sensible player reacts to: gunmen and guards this far ahead.
constexpr float kGunmenSeen = 14.0f;
constexpr float kGuardSeen = 8.0f;
// Where he stands to fire: a shooter from 10 m (his slow shots take long to come), the boss
// from 9 m (awake: his detector reaches
// him from some 11.8 m).
constexpr float kShooterStand = 10.0f;
constexpr float kBossStand = 9.0f;
// A boss shot coming within this of him, this far off, is stepped out of.
constexpr float kShotThreat = 1.0f;
constexpr float kShotSeen = 7.0f;
// Where a step aside goes: this far to either side of the boss's middle, a good metre from
// where the shot comes and still on his 2.2 m body for the father's own shots.
constexpr float kDodgeStep = 1.0f;
// Lined up with the boss: his body is 2.2 m wide.
constexpr float kBossLinedUp = 1.15f;

Vec3 Flat(Vec3 v) { return Vec3(v.x, 0.0f, v.z); }

}  // namespace

const char* ToString(PlayerModel model) {
    switch (model) {
        case PlayerModel::Expert: return "expert";
        case PlayerModel::Sensible: return "sensible";
        case PlayerModel::Naive: return "naive";
    }
    return "?";
}

std::optional<PlayerModel> ParsePlayerModel(const std::string& text) {
    for (PlayerModel m : {PlayerModel::Expert, PlayerModel::Sensible, PlayerModel::Naive}) {
        if (text == ToString(m)) return m;
    }
    return std::nullopt;
}

float AutoplayRunner::Reaction() {
    const float base = settings_.player == PlayerModel::Naive ? kNaiveReaction : kSensibleReaction;
    return base * std::uniform_real_distribution<float>(0.75f, 1.3f)(rng_);
}

void AutoplayRunner::Queue(ActKind kind, double at, Vec3 target, engine::GameObject* guard) {
    Act a;
    a.at = at;
    a.kind = kind;
    a.target = target;
    a.guard = guard;
    acts_.push_back(a);
}

void AutoplayRunner::RunDueActs(double now) {
    // In the order decided; a due act waits for the one before it.
    while (!acts_.empty() && acts_.front().at <= now) {
        const Act a = acts_.front();
        acts_.erase(acts_.begin());
        TapAim aim;
        switch (a.kind) {
            case ActKind::FireDown: HoldFire(); continue;
            case ActKind::FireUp: ReleaseFire(); continue;
            case ActKind::TapGuard:
                if (!a.guard || a.guard->isDestroyPending() || !a.guard->activeInHierarchy()) continue;
                aim = AimAtGuard(a.guard.get());
                break;
            case ActKind::TapWorld: {
                PlayerController* pc = PlayerController::_instance();
                const Vec3 from = pc ? pc->transform()->position() : a.target;
                // Part of the way when the spot is off the side of the screen; a little further
                // up the screen when it is under the fire control (low at the side, where a
                // spot beside and behind him lands), as far as level with him.
                for (float ahead : {0.0f, 1.5f, 3.0f, 4.5f, 6.0f}) {
                    for (float k : {1.0f, 0.75f, 0.5f}) {
                        if (!aim.ok) aim = AimAt(from + (a.target - from) * k + Vec3(0.0f, 0.0f, ahead), 1.0f);
                    }
                }
                break;
            }
        }
        if (!aim.ok) continue;
        // The thumb comes off the fire control to tap.
        ReleaseFire();
        engine::Input::PushTap(aim.screen);
        ++taps_;
        lastTap_ = now;
    }
}

void AutoplayRunner::PlayModel(double now) {
    if (!rngSeeded_) {
        rng_.seed(settings_.seed * 2654435761u + unsigned(settings_.player));
        rngSeeded_ = true;
    }
    RunDueActs(now);
    if (settings_.player == PlayerModel::Sensible) {
        // He sees the way as the expert does, but acts later, looks less often, and fights
        // in his own plain way (SensibleFoes).
        Play(now);
        return;
    }
    if (now < nextDecision_) return;
    PlayerController* pc = PlayerController::_instance();
    if (!pc) return;
    nextDecision_ = now + kNaiveLook * std::uniform_real_distribution<double>(0.85, 1.15)(rng_);
    DecideNaive(pc->transform()->position(), now);
}

Vec3 AutoplayRunner::LanePoint(Vec3 from, float ahead, float lane) const {
    std::vector<Vec3> path = WalkPath(from, survey_.finish(), 3.0f);
    if (path.size() < 2) path = {from, from + Vec3(0.0f, 0.0f, 50.0f)};
    const float length = PathLength(path);
    const float d = std::min(ahead, length);
    const Vec3 at = PointAlong(path, d);
    Vec3 dir = Flat(PointAlong(path, std::min(length, d + 0.5f)) - PointAlong(path, std::max(0.0f, d - 0.5f)));
    dir = glm::length(dir) > 1e-3f ? glm::normalize(dir) : Vec3(0.0f, 0.0f, 1.0f);
    const Vec3 right(dir.z, 0.0f, -dir.x);
    const Vec3 wanted = at + right * lane;
    engine::NavMeshHit hit;
    if (lane != 0.0f && engine::NavMesh::SamplePosition(wanted, 0.6f, hit)) return Vec3(hit.position.x, 0.05f, hit.position.z);
    return lane == 0.0f ? at : Vec3(-9999.0f);
}

void AutoplayRunner::DecideNaive(Vec3 from, double now) {
    const Vec3 target = LanePoint(from, kNaiveAhead, 0.0f);
    Queue(ActKind::TapWorld, now + Reaction(), target);
    lastDecision_ = "on along the track to " + FlatText(target);
}

bool AutoplayRunner::SensibleFoes(Vec3 from, double now) {
    PlayerController* pc = PlayerController::_instance();
    if (pc && pc->isAutoTargetSelected && now < busyUntil_) {
        lastDecision_ = "chasing a guard";
        return true;
    }
    const Foe* gunman = nullptr;
    const Foe* guard = nullptr;
    for (const Foe& f : survey_.foes()) {
        if (!f.alive()) continue;
        const Vec3 at = f.position();
        if (f.kind == FoeKind::Guard) {
            if (at.z < from.z - 0.5f || at.z > from.z + kGuardSeen || std::fabs(at.x - from.x) > 5.0f) continue;
            if (!guard || at.z < guard->position().z) guard = &f;
        } else {
            if (at.z < from.z - 1.0f || at.z > from.z + kGunmenSeen || std::fabs(at.x - from.x) > 8.0f) continue;
            if (!gunman || FlatDistance(at, from) < FlatDistance(gunman->position(), from)) gunman = &f;
        }
    }
    if (guard && (!gunman || guard->position().z < gunman->position().z)) {
        if (fireMeant_) {
            Queue(ActKind::FireUp, now + Reaction());
            fireMeant_ = false;
        }
        Queue(ActKind::TapGuard, now + Reaction(), Vec3(0.0f), guard->object.get());
        busyUntil_ = now + 2.5;
        lastDecision_ = "kick the guard at " + FlatText(guard->position());
        return true;
    }
    if (!gunman) return false;
    const bool boss = gunman->kind == FoeKind::Boss;
    const Vec3 at = gunman->position();
    if (now < busyUntil_) return true;  // stepping aside
    Vec3 spot(at.x, 0.05f, at.z - (boss ? kBossStand : kShooterStand));
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(spot, 1.5f, hit)) spot = Vec3(hit.position.x, 0.05f, hit.position.z);
    const float lined = boss ? kBossLinedUp : 0.4f;
    if (std::fabs(from.x - at.x) > lined || std::fabs(from.z - spot.z) > 1.5f) {
        if (fireMeant_) {
            Queue(ActKind::FireUp, now + Reaction());
            fireMeant_ = false;
        }
        Queue(ActKind::TapWorld, now + Reaction(), spot);
        lastDecision_ = std::string("line up with ") + (boss ? "the boss" : "the shooter") + " at " + FlatText(at);
        return true;
    }
    if (!fireMeant_) {
        Queue(ActKind::FireDown, now + Reaction());
        fireMeant_ = true;
    }
    lastDecision_ = std::string("fire at ") + (boss ? "the boss" : "the shooter");
    if (boss) StepOutOfShot(from, at, now);
    return true;
}

bool AutoplayRunner::StepOutOfShot(Vec3 from, Vec3 bossAt, double now) {
    for (BossBullet* b : engine::FindObjectsOfType<BossBullet>()) {
        if (b->gameObject()->isDestroyPending()) continue;
        const Vec3 at = Flat(b->transform()->position());
        Vec3 dir = Flat(b->transform()->forward());
        if (glm::length(dir) < 1e-3f) continue;
        dir = glm::normalize(dir);
        const Vec3 rel = Flat(from) - at;
        const float t = glm::dot(rel, dir);
        if (t < 0.0f || t > kShotSeen) continue;
        if (glm::length(rel - dir * t) > kShotThreat) continue;
        // Coming at him: a step to the other side of the boss's middle, away from its line.
        const float side = from.x >= bossAt.x ? -kDodgeStep : kDodgeStep;
        const double r = settings_.player == PlayerModel::Expert ? 0.05 : Reaction();
        Queue(ActKind::FireUp, now + r);
        Queue(ActKind::TapWorld, now + r + 0.05, Vec3(bossAt.x + side, 0.05f, from.z));
        Queue(ActKind::FireDown, now + r + 0.45);
        busyUntil_ = now + r + 0.6;
        lastDecision_ = "step out of the boss's shot";
        return true;
    }
    return false;
}

}  // namespace game::bot
