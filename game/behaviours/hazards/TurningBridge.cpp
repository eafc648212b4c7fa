#include "game/behaviours/hazards/TurningBridge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/render/MeshRenderer.h"
#include "game/behaviours/hazards/RideFather.h"
#include "game/characters/HumanAnimController.h"
#include "game/core/StaticChecks.h"

#include <algorithm>
#include <cmath>

namespace game::enemies {

using engine::Vec3;
using rides::FlatDistance;

namespace {

// The landing lies this far beyond each end of the span, on the bank.
constexpr float kLandingBeyondSpan = 0.8f;
// A link end this near a landing belongs to it.
constexpr float kLandingReach = 1.6f;
// Within this of lined up (degrees), it is lined up.
constexpr float kAlignedWithin = 0.5f;
// He sets foot on it only with this long left before it turns.
constexpr float kStepOnMargin = 0.4f;
constexpr float kPostAside = 1.9f;
// The lamps blink this long before it turns away.
constexpr float kWarnSeconds = 1.0f;

float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}
bool LinedUp(float a) {
    const float m = std::fmod(Wrap360(a), 180.0f);
    return m < kAlignedWithin || m > 180.0f - kAlignedWithin;
}

}  // namespace

bool TurningBridge::valid() const {
    const float steps = stepDegrees > 0.0f ? 180.0f / stepDegrees : 0.0f;
    return length >= 2.0f && length <= 30.0f && stepDegrees >= 15.0f && stepDegrees <= 180.0f &&
           std::fabs(steps - std::round(steps)) < 1e-3f && turnSeconds > 0.0f;
}

bool TurningBridge::aligned() const { return !turning_ && LinedUp(angle_); }

float TurningBridge::secondsAligned() const { return aligned() ? std::max(0.0f, alignedSeconds - clock_) : 0.0f; }

float TurningBridge::secondsUntilAligned() const {
    if (aligned() || !valid()) return 0.0f;
    float t = 0.0f, a = angle_;
    if (turning_) {
        t = turnSeconds - clock_;
        a = from_ + stepDegrees;
    } else {
        t = std::max(0.0f, restSeconds - clock_) + turnSeconds;
        a += stepDegrees;
    }
    for (int i = 0; i < 24 && !LinedUp(a); ++i) {
        t += restSeconds + turnSeconds;
        a += stepDegrees;
    }
    return t;
}

Vec3 TurningBridge::landing(int end) const {
    const float reach = length * 0.5f + kLandingBeyondSpan;
    return transform()->TransformPoint(Vec3(0.0f, 0.0f, end ? reach : -reach));
}

Vec3 TurningBridge::LandingAcrossFrom(Vec3 from) const {
    return FlatDistance(from, landing(0)) > FlatDistance(from, landing(1)) ? landing(0) : landing(1);
}

void TurningBridge::Lay() {
    angle_ = Wrap360(startDegrees);
    turning_ = false;
    clock_ = 0.0f;
    if (span) {
        span->transform()->SetLocalScale(Vec3(1.0f, 1.0f, std::max(length, 0.1f)));
        span->transform()->SetLocalEulerAngles(Vec3(0.0f, angle_, 0.0f));
    }
    if (link) {
        engine::Transform* t = link->transform();
        link->startPoint = t->InverseTransformPoint(landing(0));
        link->endPoint = t->InverseTransformPoint(landing(1));
        link->carried = true;
        link->biDirectional = true;
    }
    const Vec3 side = transform()->TransformDirection(Vec3(1.0f, 0.0f, 0.0f));
    for (int e = 0; e < 2; ++e) {
        if (posts[size_t(e)]) posts[size_t(e)]->transform()->SetPosition(landing(e) + side * (e ? kPostAside : -kPostAside));
    }
    ShowLamps();
}

void TurningBridge::Awake() {
    Lay();
    rides::TapTakesAcross(span.get(), [this](Vec3 from) { return LandingAcrossFrom(from); });
}

void TurningBridge::Update() {
    if (!valid()) return;
    // Its clock runs with play, so every attempt meets it the same way.
    if (!StaticChecks::canManualControl && walker_ == Walker::None) return;
    const float dt = engine::Time::deltaTime();
    Advance(dt);
    Carry(dt);
    ShowLamps();
}

void TurningBridge::Advance(float dt) {
    clock_ += dt;
    if (turning_) {
        const float u = std::clamp(clock_ / turnSeconds, 0.0f, 1.0f);
        angle_ = Wrap360(from_ + stepDegrees * u * u * (3.0f - 2.0f * u));
        if (clock_ >= turnSeconds) {
            angle_ = Wrap360(std::round((from_ + stepDegrees) * 1000.0f) / 1000.0f);
            turning_ = false;
            clock_ = 0.0f;
        }
    } else if (clock_ >= (LinedUp(angle_) ? alignedSeconds : restSeconds)) {
        turning_ = true;
        from_ = angle_;
        clock_ = 0.0f;
    }
    if (span) span->transform()->SetLocalEulerAngles(Vec3(0.0f, angle_, 0.0f));
}

Vec3 TurningBridge::OnSpan(float along) const {
    const float r = engine::Mathf::Deg2Rad * angle_;
    return transform()->TransformPoint(Vec3(std::sin(r) * along, 0.0f, std::cos(r) * along));
}

float TurningBridge::AlongSpan(Vec3 p) const {
    const Vec3 local = transform()->InverseTransformPoint(p);
    const float r = engine::Mathf::Deg2Rad * angle_;
    return local.x * std::sin(r) + local.z * std::cos(r);
}

void TurningBridge::Carry(float dt) {
    engine::NavMeshAgent* agent = rides::FatherOnRide();
    if (!agent) {
        walker_ = Walker::None;
        return;
    }
    engine::Transform* f = agent->transform();
    const engine::OffMeshLinkData d = agent->currentOffMeshLinkData();
    if (walker_ == Walker::None) {
        if (!StaticChecks::canManualControl) return;
        const bool fromFirst = FlatDistance(d.startPos, landing(0)) <= kLandingReach;
        const bool fromLast = FlatDistance(d.startPos, landing(1)) <= kLandingReach;
        const int to = fromFirst ? 1 : 0;
        if (!(fromFirst || fromLast) || FlatDistance(d.endPos, landing(to)) > kLandingReach) return;  // another ride
        if (secondsAligned() <= kStepOnMargin) {
            HumanAnimController::walk = false;  // he stands at the landing until it lines up
            return;
        }
        walker_ = Walker::Crossing;
        along_ = AlongSpan(f->position());
        leaveTo_ = d.endPos;
        HumanAnimController::walk = true;
    }
    const float bankSide = length * 0.5f - 0.2f;
    if (aligned()) {
        // Lined up (either way round): he walks on toward the landing he is making for.
        alongTarget_ = AlongSpan(leaveTo_);
        const float before = along_;
        along_ = engine::Mathf::MoveTowards(along_, alongTarget_, agent->speed * dt);
        const Vec3 p = OnSpan(along_);
        if (std::fabs(along_ - before) > 1e-5f) f->SetRotation(engine::LookRotation(rides::FlatDirection(OnSpan(before), p)));
        f->SetPosition(Vec3(p.x, f->position().y, p.z));
        HumanAnimController::walk = true;
        if (std::fabs(along_ - alongTarget_) <= 1e-3f) {
            agent->CompleteOffMeshLink();
            walker_ = Walker::None;
        }
        return;
    }
    // Turning (or turned away): on the span he goes round with it, standing; on a bank he waits.
    HumanAnimController::walk = false;
    if (std::fabs(along_) <= bankSide) {
        const Vec3 p = OnSpan(along_);
        f->SetPosition(Vec3(p.x, f->position().y, p.z));
        // He keeps facing along the span, the way he was walking.
        const Vec3 ahead = OnSpan(along_ + (alongTarget_ >= along_ ? 1.0f : -1.0f));
        f->SetRotation(engine::LookRotation(rides::FlatDirection(p, ahead)));
    }
}

void TurningBridge::ShowLamps() {
    // Green while lined up, blinking in its last second: about to turn.
    const bool blinkOff = aligned() && secondsAligned() < kWarnSeconds && int(secondsAligned() * 5.0f) % 2 == 1;
    const engine::MaterialRef& m = aligned() && !blinkOff ? lampAligned : lampTurned;
    for (const auto& lamp : lamps) {
        if (lamp && m && lamp->sharedMaterial() != m) lamp->SetMaterial(m);
    }
}

}  // namespace game::enemies
