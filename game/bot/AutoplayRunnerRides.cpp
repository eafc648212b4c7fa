// The rides, as a player takes them: walk to the landing and wait there while the ferry is
// away, tap it when it is docked at his bank with time to get aboard, keep his hands off
// while it carries him, and go on (the usual way-finding) once it has set him down across.
// At a turning bridge: wait at the landing until it lines up with time to walk over, then
// tap the far bank.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/behaviours/hazards/MovingPlatform.h"
#include "game/behaviours/hazards/TurningBridge.h"
#include "game/bot/AutoplayRunner.h"
#include "game/bot/PathGeometry.h"
#include "game/bot/TapAim.h"
#include "game/player/PlayerController.h"

namespace game::bot {

using engine::Vec3;
using enemies::MovingPlatform;
using enemies::TurningBridge;

namespace {

// A landing this near is where he deals with the ride (a screen's depth of the way ahead).
constexpr float kRideSeen = 8.0f;
// A path corner this near a landing is the ride's end.
constexpr float kAtLanding = 1.2f;
// Time kept in hand when boarding: he must be on the deck before it casts off.
constexpr float kBoardingMargin = 0.6f;
// The same ride tap is not repeated sooner than this.
constexpr double kRideRetap = 1.0;

// Does the way from `from` to the finish cross a ride from the landing `near` to `far`?
bool WayCrosses(Vec3 near, Vec3 far, Vec3 from, Vec3 finish) {
    const std::vector<Vec3> way = WalkPath(from, finish, 3.0f);
    for (size_t i = 0; i + 1 < way.size(); ++i) {
        if (FlatDistance(way[i], near) <= kAtLanding && FlatDistance(way[i + 1], far) <= kAtLanding) return true;
    }
    return false;
}

// The landing of a ride within sight of `from` (-1: neither).
template <class Ride>
int NearLanding(const Ride& r, Vec3 from) {
    int near = -1;
    for (int e = 0; e < 2; ++e) {
        if (FlatDistance(from, r.landing(e)) <= kRideSeen) near = e;
    }
    return near;
}

}  // namespace

bool AutoplayRunner::PlayRide(Vec3 from, double now) {
    PlayerController* pc = PlayerController::_instance();
    auto* agent = pc ? pc->GetComponent<engine::NavMeshAgent>() : nullptr;
    if (!agent) return false;
    const bool waitingOnRide = agent->isOnOffMeshLink() && agent->currentOffMeshLinkData().carried;
    for (MovingPlatform* f : engine::FindObjectsOfType<MovingPlatform>()) {
        if (!f->ready() || f->gameObject()->isDestroyPending()) continue;
        if (f->carrying()) {
            lastDecision_ = "ride the ferry across";
            stuckSince_ = now;
            return true;
        }
        const int near = NearLanding(*f, from);
        if (near < 0 || !WayCrosses(f->landing(near), f->landing(1 - near), from, survey_.finish())) continue;
        const Vec3 landing = f->landing(near);
        const float toLanding = FlatDistance(from, landing);
        const float walk = (toLanding + f->deckHalfLength * 2.0f) / std::max(agent->speed, 0.1f);
        const float react = settings_.player == PlayerModel::Expert ? 0.0f : 0.5f;
        const bool canBoard = f->dockedAt() == near && f->secondsToDeparture() > walk + react + kBoardingMargin;
        stuckSince_ = now;
        if (canBoard) {
            lastDecision_ = "tap the ferry docked at " + FlatText(f->dock(near));
            if (now - rideTapAt_ >= kRideRetap) TapForRide(f->deckPosition(), now);
            return true;
        }
        lastDecision_ = "wait at the landing " + FlatText(landing) + " for the ferry";
        // Standing on the landing (or already waiting there for the ride): nothing to tap.
        if (waitingOnRide || toLanding <= kAtLanding) return true;
        if (now - rideTapAt_ >= kRideRetap) TapForRide(landing, now);
        return true;
    }
    for (TurningBridge* b : engine::FindObjectsOfType<TurningBridge>()) {
        if (!b->valid() || b->gameObject()->isDestroyPending()) continue;
        if (b->carrying()) {
            lastDecision_ = "cross the bridge";
            stuckSince_ = now;
            return true;
        }
        const int near = NearLanding(*b, from);
        if (near < 0 || !WayCrosses(b->landing(near), b->landing(1 - near), from, survey_.finish())) continue;
        const Vec3 landing = b->landing(near);
        const float toLanding = FlatDistance(from, landing);
        // Over it in one go: to the landing, the span and on to the far landing while it stays lined up.
        const float walk = (toLanding + FlatDistance(landing, b->landing(1 - near))) / std::max(agent->speed, 0.1f);
        const float react = settings_.player == PlayerModel::Expert ? 0.0f : 0.5f;
        stuckSince_ = now;
        if (b->aligned() && b->secondsAligned() > walk + react + kBoardingMargin) {
            lastDecision_ = "cross the bridge while it is lined up";
            if (now - rideTapAt_ >= kRideRetap) TapForRide(b->landing(1 - near), now);
            return true;
        }
        lastDecision_ = "wait at the landing " + FlatText(landing) + " for the bridge to line up";
        if (toLanding <= kAtLanding && !waitingOnRide) return true;
        // Waiting on the ride itself would take him over the moment it lines up, however briefly:
        // he waits beside it instead, and goes when he sees the time to.
        if (now - rideTapAt_ >= kRideRetap && (waitingOnRide || toLanding > kAtLanding)) TapForRide(landing, now);
        return true;
    }
    return false;
}

void AutoplayRunner::TapForRide(Vec3 target, double now) {
    rideTapAt_ = now;
    if (settings_.player != PlayerModel::Expert) {
        Queue(ActKind::TapWorld, now + Reaction(), target);
        return;
    }
    const TapAim aim = AimAt(target, 1.0f);
    if (!aim.ok) return;
    engine::Input::PushTap(aim.screen);
    ++taps_;
    lastTap_ = now;
}

}  // namespace game::bot
