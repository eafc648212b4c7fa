#include "game/behaviours/hazards/MovingPlatform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenPath.h"
#include "game/characters/HumanAnimController.h"
#include "game/core/StaticChecks.h"
#include "game/behaviours/hazards/RideFather.h"

#include <algorithm>
#include <cmath>

namespace game::enemies {

using engine::Vec3;
using rides::FlatDirection;
using rides::FlatDistance;

namespace {

// How far beyond the deck's edge the landing lies: on the bank, inside the walkable ground
// (which stops an agent's radius short of the edge).
constexpr float kLandingBeyondDeck = 0.8f;
// A link end this near a landing belongs to it.
constexpr float kLandingReach = 1.6f;
// The landing posts stand this far to the side of the way on.
constexpr float kPostAside = 1.9f;
// The lamps blink this long before it casts off.
constexpr float kWarnSeconds = 1.0f;

Vec3 Flat(Vec3 v) { return Vec3(v.x, 0.0f, v.z); }

}  // namespace

void MovingPlatform::Lay() {
    corners_.clear();
    length_ = 0.0f;
    auto* shape = path ? path->GetComponent<engine::TweenPath>() : nullptr;
    if (shape) corners_ = shape->WorldPoints();
    if (!ready()) return;
    for (size_t i = 1; i < corners_.size(); ++i) length_ += glm::distance(corners_[i - 1], corners_[i]);
    const Vec3 outFirst = FlatDirection(corners_[1], corners_.front());
    const Vec3 outLast = FlatDirection(corners_[corners_.size() - 2], corners_.back());
    landings_[0] = corners_.front() + outFirst * (deckHalfLength + kLandingBeyondDeck);
    landings_[1] = corners_.back() + outLast * (deckHalfLength + kLandingBeyondDeck);
    if (link) {
        engine::Transform* t = link->transform();
        link->startPoint = t->InverseTransformPoint(landings_[0]);
        link->endPoint = t->InverseTransformPoint(landings_[1]);
        link->carried = true;
        link->biDirectional = true;
    }
    const Vec3 outs[2] = {outFirst, outLast};
    for (int e = 0; e < 2; ++e) {
        if (!posts[size_t(e)]) continue;
        const Vec3 side(outs[e].z, 0.0f, -outs[e].x);
        posts[size_t(e)]->transform()->SetPosition(landings_[size_t(e)] + side * kPostAside);
    }
    LayRails();
    end_ = std::clamp(startEnd, 0, 1);
    moving_ = false;
    clock_ = 0.0f;
    if (deck) deck->transform()->SetPosition(dock(end_));
    ShowLamps();
}

void MovingPlatform::LayRails() {
    if (!guides || !guideMaterial) return;
    std::vector<engine::GameObject*> old;
    for (engine::Transform* c : guides->transform()->children()) old.push_back(c->gameObject());
    for (engine::GameObject* c : old) engine::World::Current().DestroyImmediate(c);
    for (size_t i = 0; i + 1 < corners_.size(); ++i) {
        const Vec3 a = corners_[i], b = corners_[i + 1];
        const Vec3 dir = FlatDirection(a, b);
        const Vec3 side(dir.z, 0.0f, -dir.x);
        // Each rail runs from dock to dock along the deck's sides, a little under its top.
        const float len = FlatDistance(a, b) + 2.0f * deckHalfLength;
        for (float s : {-1.0f, 1.0f}) {
            engine::GameObject* rail = engine::GameObject::Create("rail", guides->transform());
            rail->transform()->SetPosition((a + b) * 0.5f + side * (s * (deckHalfLength + 0.12f)) - Vec3(0.0f, 0.12f, 0.0f));
            rail->transform()->SetRotation(engine::LookRotation(dir));
            rail->transform()->SetLocalScale(Vec3(0.14f, 0.1f, len));
            rail->AddComponent<engine::MeshRenderer>(engine::Mesh::Box(), guideMaterial);
        }
        // The water between the rails answers a tap as the deck does ("take me across"): a
        // player who taps where the ferry goes means to go with it.
        engine::GameObject* lane = engine::GameObject::Create("lane", guides->transform());
        lane->transform()->SetPosition((a + b) * 0.5f - Vec3(0.0f, 0.3f, 0.0f));
        lane->transform()->SetRotation(engine::LookRotation(dir));
        auto* box = lane->AddComponent<engine::BoxCollider>();
        box->SetSize(Vec3(2.0f * deckHalfLength, 0.1f, len));
    }
}

void MovingPlatform::Awake() {
    Lay();
    for (engine::GameObject* tappable : {deck.get(), guides.get()}) {
        rides::TapTakesAcross(tappable, [this](Vec3 from) { return LandingAcrossFrom(from); });
    }
}

void MovingPlatform::Start() {
    if (!ready()) Lay();  // a path laid out after this ferry in the level
}

float MovingPlatform::tripSeconds() const { return length_ / std::max(speed, 0.05f); }
float MovingPlatform::secondsToDeparture() const { return moving_ ? 0.0f : std::max(0.0f, dockSeconds - clock_); }
float MovingPlatform::secondsToArrival() const { return moving_ ? std::max(0.0f, tripSeconds() - clock_) : 0.0f; }

Vec3 MovingPlatform::deckPosition() const { return deck ? deck->transform()->position() : dock(end_); }

Vec3 MovingPlatform::LandingAcrossFrom(Vec3 from) const {
    if (carrying()) return landings_[size_t(1 - boardedAt_)];
    return FlatDistance(from, landings_[0]) > FlatDistance(from, landings_[1]) ? landings_[0] : landings_[1];
}

Vec3 MovingPlatform::PointAt(float along) const {
    // Walked from the dock the trip left: forward from the first corner, backward from the last.
    const size_t n = corners_.size();
    for (size_t k = 0; k + 1 < n; ++k) {
        const Vec3 a = end_ == 0 ? corners_[k] : corners_[n - 1 - k];
        const Vec3 b = end_ == 0 ? corners_[k + 1] : corners_[n - 2 - k];
        const float seg = glm::distance(a, b);
        if (along <= seg || k + 2 == n) return seg > 1e-5f ? a + (b - a) * std::min(1.0f, along / seg) : b;
        along -= seg;
    }
    return dock(1 - end_);
}

int MovingPlatform::EndNear(Vec3 p) const {
    for (int e = 0; e < 2; ++e) {
        if (FlatDistance(p, landings_[size_t(e)]) <= kLandingReach) return e;
    }
    return -1;
}

void MovingPlatform::Update() {
    if (!ready()) return;
    // Its clock runs with play, so every attempt meets it the same way.
    if (!StaticChecks::canManualControl && rider_ == Rider::None) return;
    const float dt = engine::Time::deltaTime();
    Advance(dt);
    CarryRider(dt);
    ShowLamps();
}

void MovingPlatform::Advance(float dt) {
    clock_ += dt;
    if (!moving_) {
        // It never leaves with the father half aboard.
        if (clock_ >= dockSeconds && rider_ != Rider::Boarding && rider_ != Rider::Leaving) {
            moving_ = true;
            clock_ = 0.0f;
        }
    } else if (clock_ >= tripSeconds()) {
        moving_ = false;
        end_ = 1 - end_;
        clock_ = 0.0f;
    }
    if (!deck) return;
    if (!moving_) {
        deck->transform()->SetPosition(dock(end_));
        return;
    }
    const float u = std::clamp(clock_ / std::max(tripSeconds(), 1e-3f), 0.0f, 1.0f);
    deck->transform()->SetPosition(PointAt(length_ * u * u * (3.0f - 2.0f * u)));
}

void MovingPlatform::CarryRider(float dt) {
    engine::NavMeshAgent* agent = rides::FatherOnRide();
    if (!agent) {
        rider_ = Rider::None;
        return;
    }
    engine::Transform* f = agent->transform();
    const Vec3 at = f->position();
    auto stepTo = [&](Vec3 to) { return rides::StepFatherToward(agent, to, dt); };
    switch (rider_) {
        case Rider::None: {
            if (!StaticChecks::canManualControl) return;
            const engine::OffMeshLinkData d = agent->currentOffMeshLinkData();
            const int from = EndNear(d.startPos);
            if (from < 0 || EndNear(d.endPos) != 1 - from) return;  // another ride
            if (moving_ || from != end_) {
                HumanAnimController::walk = false;  // he stands at the landing and waits for it
                return;
            }
            rider_ = Rider::Boarding;
            boardedAt_ = from;
            leaveTo_ = d.endPos;
            HumanAnimController::walk = true;
            [[fallthrough]];
        }
        case Rider::Boarding:
            if (stepTo(deckPosition())) {
                rider_ = Rider::Riding;
                rideOffset_ = Flat(f->position() - deckPosition());
            }
            return;
        case Rider::Riding: {
            const Vec3 p = deckPosition() + rideOffset_;
            f->SetPosition(Vec3(p.x, at.y, p.z));
            HumanAnimController::walk = false;
            if (!moving_ && end_ == 1 - boardedAt_) {
                rider_ = Rider::Leaving;
                HumanAnimController::walk = true;
            }
            return;
        }
        case Rider::Leaving:
            if (stepTo(leaveTo_)) {
                agent->CompleteOffMeshLink();
                rider_ = Rider::None;
            }
            return;
    }
}

void MovingPlatform::ShowLamps() {
    // Green at the dock it is in, blinking in its last second there: about to cast off.
    const bool blinkOff = !moving_ && secondsToDeparture() < kWarnSeconds && int(secondsToDeparture() * 5.0f) % 2 == 1;
    for (int e = 0; e < 2; ++e) {
        engine::MeshRenderer* lamp = lamps[size_t(e)].get();
        const engine::MaterialRef& m = dockedAt() == e && !blinkOff ? lampDocked : lampAway;
        if (lamp && m && lamp->sharedMaterial() != m) lamp->SetMaterial(m);
    }
    if (arrow && ready()) {
        const Vec3 dir = FlatDirection(dock(end_), dock(1 - end_));
        arrow->transform()->SetRotation(engine::LookRotation(dir));
    }
}

}  // namespace game::enemies
