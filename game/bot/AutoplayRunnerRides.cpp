// The rides, as a player takes them: walk to the landing and wait there while the ferry is
// away, tap it when it is docked at his bank with time to get aboard, keep his hands off
// while it carries him, and go on (the usual way-finding) once it has set him down across.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/behaviours/hazards/MovingPlatform.h"
#include "game/bot/AutoplayRunner.h"
#include "game/bot/PathGeometry.h"
#include "game/bot/TapAim.h"
#include "game/player/PlayerController.h"

namespace game::bot {

using engine::Vec3;
using enemies::MovingPlatform;

namespace {

// A landing this near is where he deals with the ride (a screen's depth of the way ahead).
constexpr float kRideSeen = 8.0f;
// A path corner this near a landing is the ride's end.
constexpr float kAtLanding = 1.2f;
// Time kept in hand when boarding: he must be on the deck before it casts off.
constexpr float kBoardingMargin = 0.6f;
// The same ride tap is not repeated sooner than this.
constexpr double kRideRetap = 1.0;

// Does the way from `from` to the finish cross this ride, from the landing `near` to the other?
bool WayCrosses(const MovingPlatform& f, int near, Vec3 from, Vec3 finish) {
    const std::vector<Vec3> way = WalkPath(from, finish, 3.0f);
    for (size_t i = 0; i + 1 < way.size(); ++i) {
        if (FlatDistance(way[i], f.landing(near)) <= kAtLanding && FlatDistance(way[i + 1], f.landing(1 - near)) <= kAtLanding)
            return true;
    }
    return false;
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
        int near = -1;
        for (int e = 0; e < 2; ++e) {
            if (FlatDistance(from, f->landing(e)) <= kRideSeen) near = e;
        }
        if (near < 0 || !WayCrosses(*f, near, from, survey_.finish())) continue;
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
