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
        lastDecision_ = "chasing the guard at " + FlatText(chased_->transform()->position());
        return true;  // the father runs him down by himself; a new tap would end the chase
    }
    chased_ = nullptr;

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
    Vec3 spot(at.x, 0.05f, std::min(at.z - standoff, std::max(from.z, at.z - standoff - 4.0f)));
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(spot, 1.5f, hit)) spot = Vec3(hit.position.x, 0.05f, hit.position.z);
    const bool lined = std::fabs(from.x - at.x) <= kLinedUp + (gunman.kind == FoeKind::Boss ? 0.5f : 0.0f);
    const bool there = lined && FlatDistance(from, spot) < 2.5f && from.z < at.z - 2.0f;
    const char* who = gunman.kind == FoeKind::Boss ? "the boss" : "the shooter";
    if (there) {
        HoldFire();
        lastDecision_ = std::string("fire at ") + who + " at " + FlatText(at);
        stuckSince_ = now;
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

bool AutoplayRunner::SweeperClear(int hazard, const std::vector<Vec3>& path, float along) const {
    const Hazard& h = survey_.hazards()[size_t(hazard)];
    if (!h.sweeper || size_t(hazard) >= sweepVelocity_.size()) return true;
    const engine::Bounds wall = h.collider->bounds();
    const Vec3 crossing = PointAlong(path, along);
    // Across the way, the wall's side of the crossing and which way it is going.
    Vec3 v = sweepVelocity_[size_t(hazard)];
    v.y = 0.0f;
    const float speed = glm::length(v);
    Vec3 offset = wall.center - crossing;
    offset.y = 0.0f;
    const float away = speed > 1e-3f ? glm::dot(offset, v / speed) : 0.0f;
    const float gap = speed > 1e-3f ? std::fabs(glm::dot(offset, v / speed)) : glm::length(offset);
    // Going away from the crossing and past the father's width already: the way stays clear
    // for as long as the crossing takes. Standing still far enough off is as good.
    return (away > 0.0f && gap > 1.6f) || (speed <= 1e-3f && gap > 2.5f);
}

}  // namespace game::bot
