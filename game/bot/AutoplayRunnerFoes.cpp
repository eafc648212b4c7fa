// The bot and what fights back: the guards it kicks, the gunmen it shoots from in front, and
// the sweeping walls it times its way past.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/bot/AutoplayRunner.h"
#include "game/bot/PathGeometry.h"
#include "game/bot/TapAim.h"
#include "game/characters/HumanAnimController.h"
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>

namespace game::bot {

using engine::Vec3;

namespace {

// A guard's range (3.5 m) and the berth kept from it: closer than this, the way is his.
constexpr float kRangeBerth = 4.2f;
// How far ahead a guard in the way, or a gunman, is dealt with.
constexpr float kFoesAhead = 12.0f;
constexpr float kGunmenAhead = 17.0f;
// Where to stand in front of a gunman: far enough to see his shots come, near enough to hit.
constexpr float kShooterStandoff = 7.0f;
constexpr float kBossStandoff = 8.5f;
// A chase longer than this has lost its guard (he is round a corner): look again.
constexpr double kChaseSeconds = 4.0;
// How far off the line of fire still hits: the boss is 2.2 m wide, a shooter 0.9 m.
constexpr float kLinedUp = 0.35f;

}  // namespace

void AutoplayRunner::ReleaseFire() {
    if (!holdingFire_) return;
    engine::Input::Push({engine::InputEventType::PointerUp, firePoint_, {}});
    holdingFire_ = false;
}

void AutoplayRunner::HoldFire() {
    if (holdingFire_) return;
    engine::UISystem::Layout();
    engine::Button* fire = engine::UISystem::FindButton("FireBulletFunc");
    auto* rt = fire ? fire->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) {
        lastDecision_ = "no fire control on screen";
        return;
    }
    const engine::Rect r = rt->ScreenRect();
    firePoint_ = engine::Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    engine::Input::Push({engine::InputEventType::PointerDown, firePoint_, {}});
    holdingFire_ = true;
    ++taps_;
}

bool AutoplayRunner::HandleFoes(Vec3 from, double now) {
    PlayerController* pc = PlayerController::_instance();
    if (pc && pc->isAutoTargetSelected && chased_ && now - chaseSince_ < kChaseSeconds) {
        const Vec3 guardAt = chased_->transform()->position();
        // Caught up without the kick (the guard walked into him as he slowed down): step back
        // and run at him again, so the father meets him on the move.
        if (FlatDistance(from, guardAt) < 1.3f && !HumanAnimController::kick) {
            if (closeSince_ < 0.0) closeSince_ = now;
        } else {
            closeSince_ = -1.0;
        }
        if (closeSince_ >= 0.0 && now - closeSince_ > 0.4 && now - lastTap_ >= settings_.tapInterval) {
            Vec3 back = from - guardAt;
            back.y = 0.0f;
            back = glm::length(back) > 1e-3f ? glm::normalize(back) : Vec3(0.0f, 0.0f, -1.0f);
            Goal goal;
            goal.kind = GoalKind::Route;
            goal.end = goal.tap = from + back * 2.5f;
            goal.path = {from, goal.tap};
            goal.why = "step back from the guard at " + FlatText(guardAt);
            Skip(chased_.get(), now, 0.5);
            chased_ = nullptr;
            closeSince_ = -1.0;
            Tap(goal, from, now);
            return true;
        }
        lastDecision_ = "chasing the guard at " + FlatText(guardAt);
        return true;  // the father runs him down by himself; a new tap would end the chase
    }
    chased_ = nullptr;
    closeSince_ = -1.0;

    // The nearest gunman ahead, and the first guard whose range the way ahead runs through.
    const Foe* gunman = nullptr;
    for (const Foe& f : survey_.foes()) {
        if (f.kind == FoeKind::Guard || !f.alive()) continue;
        const Vec3 at = f.position();
        if (at.z < from.z - 2.0f || at.z > from.z + kGunmenAhead) continue;
        if (!gunman || FlatDistance(at, from) < FlatDistance(gunman->position(), from)) gunman = &f;
    }
    const Vec3 toward = gunman ? gunman->position() : survey_.finish();
    const std::vector<Vec3> way = WalkPath(from, toward, 3.0f);
    const Foe* guard = nullptr;
    float first = engine::Mathf::Infinity;
    for (const Foe& f : survey_.foes()) {
        if (f.kind != FoeKind::Guard || !f.alive() || Skipped(f.object.get(), now)) continue;
        const Vec3 at = f.position();
        if (at.z < from.z - 1.5f || FlatDistance(at, from) > kFoesAhead + kRangeBerth) continue;
        const engine::Bounds range(at + Vec3(0.0f, 1.0f, 0.0f), Vec3(2.0f * kRangeBerth, 2.0f, 2.0f * kRangeBerth));
        const float along = way.size() >= 2 ? FirstContact(way, range, 0.0f) : -1.0f;
        const bool inRange = FlatDistance(at, from) < kRangeBerth;
        if (!inRange && (along < 0.0f || along > kFoesAhead)) continue;
        const float key = inRange ? 0.0f : along;
        if (key < first) {
            first = key;
            guard = &f;
        }
    }
    // A guard on the way to the gunman's line is kicked first: his range would drain the
    // father while he stands and shoots.
    if (guard && (!gunman || first < FlatDistance(gunman->position(), from) - kShooterStandoff + 1.0f)) {
        ReleaseFire();
        return KickGuard(from, *guard, now);
    }
    if (gunman) return FaceGunman(from, *gunman, now);
    ReleaseFire();
    return false;
}

bool AutoplayRunner::FaceGunman(Vec3 from, const Foe& gunman, double now) {
    const Vec3 at = gunman.position();
    const float standoff = gunman.kind == FoeKind::Boss ? kBossStandoff : kShooterStandoff;
    // A shooter may be fought from a little further off; the boss from where he is awake (his
    // detector reaches him from some 11.8 m), never from out of his range.
    const float slack = gunman.kind == FoeKind::Boss ? 0.0f : 4.0f;
    Vec3 spot(at.x, 0.05f, std::min(at.z - standoff, std::max(from.z, at.z - standoff - slack)));
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(spot, 1.5f, hit)) spot = Vec3(hit.position.x, 0.05f, hit.position.z);
    const bool lined = std::fabs(from.x - at.x) <= kLinedUp + (gunman.kind == FoeKind::Boss ? 0.8f : 0.0f);
    const float near = gunman.kind == FoeKind::Boss ? 1.5f : 2.5f;
    const bool there = lined && FlatDistance(from, spot) < near && from.z < at.z - 2.0f;
    const char* who = gunman.kind == FoeKind::Boss ? "the boss" : "the shooter";
    if (now < busyUntil_) return true;  // stepping out of a shot
    if (there) {
        if (acts_.empty()) HoldFire();
        lastDecision_ = std::string("fire at ") + who + " at " + FlatText(at);
        stuckSince_ = now;
        if (gunman.kind == FoeKind::Boss) StepOutOfShot(from, at, now);
        return true;
    }
    ReleaseFire();
    if (now - lastTap_ < settings_.tapInterval || (tappedCurrent_ && FlatDistance(current_.tap, spot) < 0.4f &&
                                                   now - lastTap_ < 1.5)) {
        lastDecision_ = std::string("on the way to face ") + who;
        return true;
    }
    Goal goal;
    goal.kind = GoalKind::Route;
    goal.end = goal.tap = spot;
    goal.path = WalkPath(from, spot, 0.5f);
    if (goal.path.empty()) goal.path = {from, spot};
    goal.why = std::string("line up with ") + who + " at " + FlatText(at);
    Tap(goal, from, now);
    return true;
}

bool AutoplayRunner::KickGuard(Vec3, const Foe& guard, double now) {
    if (now - lastTap_ < settings_.tapInterval) return true;
    const TapAim aim = AimAtGuard(guard.object.get());
    if (!aim.ok) {
        // Off screen or hidden: walk on toward him a little and look again.
        Skip(guard.object.get(), now, 0.6);
        lastDecision_ = "cannot tap the guard at " + FlatText(guard.position()) + " (" + aim.why + ")";
        return false;
    }
    engine::Input::PushTap(aim.screen);
    ++taps_;
    lastTap_ = now;
    chased_ = guard.object;
    chaseSince_ = now;
    tappedCurrent_ = false;
    detour_ = {};
    stuckSince_ = now;
    lastDecision_ = "kick the guard at " + FlatText(guard.position());
    return true;
}

bool AutoplayRunner::CrossingClear(int hazard, const std::vector<Vec3>& path, float along, double) const {
    const Hazard& h = survey_.hazards()[size_t(hazard)];
    if (!h.crossing || size_t(hazard) >= sweepHalfPeriod_.size()) return true;
    const double half = sweepHalfPeriod_[size_t(hazard)];
    if (half <= 0.0) return false;  // not watched through a whole swing yet: its rhythm is unknown
    const engine::Bounds wall = h.collider->bounds();
    const engine::Bounds zone = h.zone;
    // The swing runs along the level's width or its length, whichever the zone grew along.
    const bool alongX = zone.extents.x - wall.extents.x >= zone.extents.z - wall.extents.z;
    const auto on = [alongX](Vec3 p) { return alongX ? p.x : p.z; };
    const float centre = on(zone.center);
    const float amplitude = std::max(0.05f, on(zone.extents) - on(wall.extents));
    const float x = on(wall.center);
    const float v = on(sweepVelocity_[size_t(hazard)]);
    const float s = std::clamp((x - centre) / amplitude, -1.0f, 1.0f);
    const float phase = v >= 0.0f ? std::asin(s) : engine::Mathf::PI - std::asin(s);
    const float omega = engine::Mathf::PI / float(half);

    // The father's line through it, and how close the wall may come to it.
    const Vec3 crossing = PointAlong(path, along);
    const float line = on(crossing);
    const float band = on(wall.extents) + 0.45f + 0.35f;
    // How long the walk takes: up to the zone, across it, and out the far side.
    const float depth = alongX ? zone.size().z : zone.size().x;
    constexpr float kWalk = 7.0f;  // the father's pace
    // A person's thumb comes a reaction time after he decides to go: he allows for it.
    const float lag = settings_.player == PlayerModel::Expert ? 0.0f : 0.6f;
    const float enter = lag + std::max(0.0f, along - 0.6f) / kWalk;
    const float leave = lag + (along + depth + 1.0f) / kWalk + 0.25f;
    for (float t = enter; t <= leave; t += 0.04f) {
        const float at = centre + amplitude * std::sin(phase + omega * t);
        if (std::fabs(at - line) < band) return false;
    }
    return true;
}

}  // namespace game::bot
