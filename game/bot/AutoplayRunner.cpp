#include "game/bot/AutoplayRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/bot/PathGeometry.h"
#include "game/bot/TapAim.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"
#include "game/player/PlayerController.h"

#include <algorithm>

namespace game::bot {

using engine::Vec3;

namespace {

// A tap point closer than this is as good as reached: the next one is tapped instead, so the
// father never slows down at a bend he is only passing through.
constexpr float kPassing = 1.5f;
// A route tap is renewed once its point has slid this far.
constexpr float kRetap = 2.5f;
// Stuck: moved less than this in kStuckSeconds while meaning to walk.
constexpr float kStuckDistance = 0.5f;
constexpr double kStuckSeconds = 1.5;
// A gate's opening counts as fresh this long after it was last seen shut.
constexpr double kFreshOpening = 0.3;
// Waiting longer than this for a gate means it does not open.
constexpr double kGiveUpWaiting = 4.5;

bool Shown(const engine::Ref<engine::GameObject>& obj) { return obj && obj->activeInHierarchy(); }

}  // namespace

const char* ToString(BotPhase phase) {
    switch (phase) {
        case BotPhase::Waiting: return "waiting";
        case BotPhase::PressingPlay: return "pressing play";
        case BotPhase::Playing: return "playing";
        case BotPhase::Result: return "result";
    }
    return "?";
}

int StackedBalls() { return int(engine::GameObject::FindGameObjectsWithTag("innerball").size()); }

// ---------------------------------------------------------------------------------------
// The frame

void AutoplayRunner::Step() {
    if (!engine::World::HasCurrent()) return;
    const double now = engine::World::Current().unscaledTime();
    GameplayManager* gm = GameplayManager::_instance();
    if (!gm) {
        phase_ = BotPhase::Waiting;
        return;
    }
    if (Shown(gm->levelPassFailMenuParent)) {
        ReleaseFire();
        phase_ = BotPhase::Result;
        return;
    }
    if (gm->currentlevelGraphicsObj.get() != surveyedLevel_.get()) {
        survey_.Read(gm->currentlevelGraphicsObj.get());
        surveyedLevel_ = gm->currentlevelGraphicsObj;
        current_ = {};
        tappedCurrent_ = false;
        detour_ = {};
        skips_.clear();
        watch_.clear();
        acts_.clear();
        fireMeant_ = false;
    }
    if (!StaticChecks::canManualControl) {
        ReleaseFire();
        acts_.clear();
        fireMeant_ = false;
        if (Shown(gm->mainMenuParent) && !gm->isLoading && !StaticChecks::isLevelFinish) {
            phase_ = BotPhase::PressingPlay;
            PressPlay(now);
        } else {
            phase_ = BotPhase::Waiting;
        }
        return;
    }
    phase_ = BotPhase::Playing;
    if (settings_.player == PlayerModel::Expert) {
        RunDueActs(now);  // a step out of a boss shot
        Play(now);
    } else {
        PlayModel(now);
    }
}

void AutoplayRunner::PressPlay(double now) {
    if (now - lastPlayPress_ < 1.0) return;
    engine::UISystem::Layout();
    engine::Button* play = engine::UISystem::FindButton("PlayBtnFunc");
    auto* rt = play ? play->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) {
        lastDecision_ = "the main menu shows no Play button";
        return;
    }
    const engine::Rect r = rt->ScreenRect();
    engine::Input::PushTap(engine::Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
    lastPlayPress_ = now;
    ++taps_;
    lastDecision_ = "press Play";
}

void AutoplayRunner::Play(double now) {
    PlayerController* pc = PlayerController::_instance();
    if (!pc) return;
    if (now < nextDecision_) return;
    nextDecision_ = now + settings_.decisionInterval;

    const Vec3 p = pc->transform()->position();
    if (FlatDistance(p, stuckFrom_) > kStuckDistance) {
        stuckFrom_ = p;
        stuckSince_ = now;
    }
    WatchHazards(now);
    const bool person = settings_.player == PlayerModel::Sensible;
    if (!person && KeepClearOfShots(p, now)) return;
    if (person ? SensibleFoes(p, now) : HandleFoes(p, now)) return;
    if (PlayRide(p, now)) return;
    if (person && fireMeant_) {
        Queue(ActKind::FireUp, now + Reaction());
        fireMeant_ = false;
    }
    if (person && now < busyUntil_) return;
    Goal goal = Decide(p, StackedBalls(), now);
    if (goal.kind == GoalKind::None) return;

    if (goal.kind == GoalKind::Wait) {
        if (current_.kind != GoalKind::Wait || current_.hazard != goal.hazard) waitStarted_ = now;
        lastWaitSeen_ = now;
        if (now - waitStarted_ > kGiveUpWaiting && size_t(goal.hazard) < watch_.size()) {
            // It has not opened all this time: from now on it is a wall to go round.
            watch_[size_t(goal.hazard)].stuck = true;
        }
        // In front of a closed gate: tap the waiting spot once (which also stops a father
        // still walking on toward the gate), then stand still.
        if (current_.kind == GoalKind::Wait && tappedCurrent_ && FlatDistance(current_.tap, goal.tap) < 0.8f) {
            lastDecision_ = goal.why;
            stuckSince_ = now;
            return;
        }
    } else if (current_.kind == GoalKind::Wait && tappedCurrent_ && FlatDistance(p, current_.tap) <= 1.5f &&
               !GatePassed(p, current_.hazard)) {
        // The way has cleared. Go only on a fresh opening, so the father is through before
        // the gate shuts again; otherwise wait for the next one.
        if (now - lastWaitSeen_ > std::max(kFreshOpening, double(settings_.decisionInterval) + 0.05)) {
            lastDecision_ = current_.why + " (until it opens again)";
            stuckSince_ = now;
            return;
        }
    }

    bool same = tappedCurrent_ && current_.kind == goal.kind && FlatDistance(current_.tap, goal.tap) < kRetap;
    if (same && goal.kind == GoalKind::Pickup) same = current_.pickup == goal.pickup;
    const bool stuck = tappedCurrent_ && now - stuckSince_ > kStuckSeconds;
    if (same && !stuck) return;
    if (now - lastTap_ < settings_.tapInterval) return;
    if (stuck && goal.kind == GoalKind::Pickup && current_.pickup == goal.pickup) {
        // Walking to it got nowhere: leave it for a while and look again.
        Skip(goal.pickup.get(), now, 4.0);
        detour_ = {};
        stuckSince_ = now;
        return;
    }
    Tap(goal, p, now);
    stuckSince_ = now;
    stuckFrom_ = p;
}

// ---------------------------------------------------------------------------------------
// Choosing where to go

AutoplayRunner::Goal AutoplayRunner::Decide(Vec3 from, int balls, double now) {
    Goal goal;
    if (FollowDetour(from, now, goal)) return goal;
    const bool inRewardArea = from.z >= survey_.rewardAreaZ() - 0.5f;
    if (inRewardArea || !ChoosePickup(from, balls, now, goal)) goal = RouteGoal(from);
    if (!Guard(from, goal, now)) {
        Skip(goal.pickup.get(), now, 3.0);
        goal = RouteGoal(from);
        Guard(from, goal, now);
    }
    return goal;
}

bool AutoplayRunner::FollowDetour(Vec3 from, double now, Goal& out) {
    if (!detour_.active) return false;
    bool keep = now < detour_.until && from.z < detour_.passZ;
    if (keep && detour_.kind == GoalKind::Pickup) {
        keep = detour_.pickup && !detour_.pickup->isDestroyPending() && detour_.pickup->activeInHierarchy();
    }
    float off = 0.0f;
    std::vector<Vec3> rest = keep ? RemainingPath(detour_.path, from, off) : std::vector<Vec3>{};
    if (!keep || off > 2.5f || rest.size() < 2) {
        detour_ = {};
        return false;
    }
    out.kind = detour_.kind;
    out.pickup = detour_.pickup;
    out.end = detour_.end;
    out.why = detour_.why;
    out.path = rest;
    const Block block = FirstBlock(rest, now, false, settings_.lookAhead);
    if (block.hazard >= 0) {
        if (!block.cycling) {
            // Something new in the way of the detour itself: plan afresh.
            detour_ = {};
            return false;
        }
        return PassGate(from, block, out, now);
    }
    out.tap = TapPointOf(from, rest);
    return true;
}

bool AutoplayRunner::ChoosePickup(Vec3 from, int balls, double now, Goal& out) {
    const bool shortStack = balls <= settings_.lowStack;
    float bestScore = engine::Mathf::Infinity, currentScore = engine::Mathf::Infinity;
    const Pickup* best = nullptr;
    const Pickup* kept = nullptr;
    std::vector<Vec3> bestPath, keptPath;
    for (const Pickup& item : survey_.pickups()) {
        if (!item.alive() || Skipped(item.object.get(), now)) continue;
        const Vec3 at = item.position();
        if (at.z < from.z - 1.0f || at.z > survey_.rewardAreaZ()) continue;  // passed, or in the reward run
        if (FlatDistance(at, from) > settings_.reach) continue;
        std::vector<Vec3> path = WalkPath(from, at);
        if (path.empty()) continue;
        const float length = PathLength(path);
        if (length > settings_.reach + 2.0f) continue;
        float score = length;
        if (at.z < from.z) score += 3.0f;  // going back is what a player avoids
        if (item.kind == PickupKind::Ball) score -= shortStack ? 6.0f : 2.0f;
        if (FirstBlock(path, now).hazard >= 0) score += 8.0f;  // behind something that costs balls
        if (score < bestScore) {
            bestScore = score;
            best = &item;
            bestPath = path;
        }
        if (current_.pickup == item.object) {
            currentScore = score;
            kept = &item;
            keptPath = path;
        }
    }
    // Keep the one being walked to unless another is clearly better: no dithering between
    // two coins at the same distance.
    if (kept && currentScore <= bestScore + 1.5f) {
        best = kept;
        bestPath = keptPath;
    }
    if (!best) return false;
    out.kind = GoalKind::Pickup;
    out.pickup = best->object;
    out.end = best->position();
    out.path = bestPath;
    out.tap = TapPointOf(from, out.path);
    out.why = std::string(best->kind == PickupKind::Ball ? "ball" : "coin") + " at " + FlatText(out.end);
    return true;
}

AutoplayRunner::Goal AutoplayRunner::RouteGoal(Vec3 from) const {
    Goal goal;
    const Vec3 finish = survey_.finish();
    const bool known = survey_.hasFinish() || !survey_.route().empty();
    std::vector<Vec3> path = known ? WalkPath(from, finish, 3.0f) : std::vector<Vec3>{};
    if (path.empty() && known) {
        // Something shut stands in the way (the boss's wall): as far as the way goes for now.
        std::vector<Vec3> partial = WalkPath(from, finish, engine::Mathf::Infinity);
        if (PathLength(partial) > 2.0f) {
            goal.kind = GoalKind::Route;
            goal.end = partial.back();
            goal.path = partial;
            goal.tap = TapPointOf(from, partial);
            goal.why = "on as far as the way goes";
            return goal;
        }
    }
    if (path.empty()) {
        // No way found (no mesh yet, or the father is off it): straight on down the level.
        goal.kind = GoalKind::Route;
        goal.end = goal.tap = from + Vec3(0.0f, 0.0f, settings_.tapAhead);
        goal.path = {from, goal.end};
        goal.why = "straight on";
        return goal;
    }
    goal.end = finish;
    goal.path = path;
    if (PathLength(path) <= settings_.tapAhead + 1.0f) {
        goal.kind = GoalKind::Finish;
        // Just past the line, so the father walks into the finish rather than up to it.
        goal.tap = finish + Vec3(0.0f, 0.0f, 1.0f);
        goal.why = "the finish at " + FlatText(finish);
        return goal;
    }
    goal.kind = GoalKind::Route;
    goal.tap = TapPointOf(from, path);
    goal.why = "on toward the finish";
    return goal;
}

Vec3 AutoplayRunner::TapPointOf(Vec3 from, const std::vector<Vec3>& path) const {
    // The next bend a little way ahead: the walk there is straight, so the father follows the
    // way meant (and round what it avoids). On a long straight, a point some metres on.
    float walked = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) {
        walked += FlatDistance(path[i - 1], path[i]);
        if (FlatDistance(path[i], from) < kPassing && i + 1 < path.size()) continue;
        if (walked > settings_.tapAhead) return PointAlong(path, settings_.tapAhead);
        return path[i];
    }
    return path.empty() ? from : path.back();
}

// ---------------------------------------------------------------------------------------
// Tapping

void AutoplayRunner::Tap(const Goal& goal, Vec3 from, double now) {
    const float tolerance = goal.kind == GoalKind::Finish ? 2.0f : 0.8f;
    std::vector<Vec3> aims{goal.tap};
    if (goal.kind == GoalKind::Route || goal.kind == GoalKind::Finish) {
        // Nearer points of the same way, in case the far one is off screen or over a gap.
        const float along = std::min(PathLength(goal.path), settings_.tapAhead);
        for (float d : {along - 2.0f, along - 4.0f, along + 2.0f, along - 6.0f, 3.0f}) {
            if (d > 1.5f && d >= goal.tapBeyond) aims.push_back(PointAlongExtended(goal.path, d));
        }
    }
    // A target far to the side is off screen (the camera looks ahead, not across): a thumb
    // then taps part of the way toward it, and again once there.
    if (goal.tapBeyond < 0.0f) {
        for (float k : {0.75f, 0.55f, 0.4f}) aims.push_back(from + (goal.tap - from) * k);
    }
    TapAim aim;
    for (const Vec3& target : aims) {
        aim = AimAt(target, tolerance);
        if (aim.ok) break;
    }
    if (!aim.ok) {
        // A crossing that cannot be started now (the wall itself hides the far side) is
        // judged afresh at the next look.
        if (goal.tapBeyond >= 0.0f) sweepCommit_ = -1;
        lastDecision_ = goal.why + ": cannot tap there (" + aim.why + ")";
        if (goal.kind == GoalKind::Pickup) Skip(goal.pickup.get(), now, 1.5);
        return;
    }
    if (WaitForShot(from, aim.landing, now)) return;
    if (settings_.player == PlayerModel::Sensible) {
        // A person's thumb gets there a moment after he has made up his mind.
        Queue(ActKind::TapWorld, now + Reaction(), aim.landing);
    } else {
        engine::Input::PushTap(aim.screen);
        ++taps_;
    }
    lastTap_ = now;
    current_ = goal;
    tappedCurrent_ = true;
    lastDecision_ = goal.why + ", tap " + FlatText(aim.landing);
}

bool AutoplayRunner::GatePassed(Vec3 from, int hazard) const {
    if (hazard < 0 || size_t(hazard) >= survey_.hazards().size() || !survey_.hazards()[size_t(hazard)].live()) return true;
    return from.z > survey_.hazards()[size_t(hazard)].bounds().max().z;
}

bool AutoplayRunner::Skipped(const engine::GameObject* obj, double now) const {
    for (const Skipping& s : skips_) {
        if (s.obj.get() == obj && now < s.until) return true;
    }
    return false;
}

void AutoplayRunner::Skip(const engine::GameObject* obj, double now, double seconds) {
    if (!obj) return;
    std::erase_if(skips_, [&](const Skipping& s) { return !s.obj || s.obj.get() == obj || now >= s.until; });
    skips_.push_back({const_cast<engine::GameObject*>(obj), now + seconds});
}

}  // namespace game::bot
