/*
 * Lets a ride move the father itself while his agent is on a carried link. The ride asks for that
 * agent each update, shifts his transform step by step and completes the link once he is across.
 * Distances ignore height, so decks and banks at different levels still meet.
 */
#include "game/behaviours/hazards/RideFather.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/characters/HumanAnimController.h"
#include "game/core/Father.h"
#include "game/player/TapRedirect.h"

#include <cmath>

namespace game::rides {

using engine::Vec3;

float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

Vec3 FlatDirection(Vec3 from, Vec3 to) {
    const Vec3 d(to.x - from.x, 0.0f, to.z - from.z);
    const float len = glm::length(d);
    return len > 1e-4f ? d / len : Vec3(0.0f, 0.0f, 1.0f);
}

engine::NavMeshAgent* FatherAgent() {
    Father* f = Father::Current();
    engine::Transform* t = f ? f->FatherTransform() : nullptr;
    return t ? t->gameObject()->GetComponent<engine::NavMeshAgent>() : nullptr;
}

engine::NavMeshAgent* FatherOnRide() {
    // A father who has fallen is nobody's passenger: his body goes where it falls.
    if (HumanAnimController::die) return nullptr;
    engine::NavMeshAgent* a = FatherAgent();
    return a && a->isOnOffMeshLink() && a->currentOffMeshLinkData().carried ? a : nullptr;
}

bool StepFatherToward(engine::NavMeshAgent* father, Vec3 to, float dt) {
    engine::Transform* f = father->transform();
    const Vec3 at = f->position();
    // At speed 3 and dt 0.02 he moves 0.06; MoveTowards stops at the target, so the arrival test
    // can pass.
    const Vec3 next = engine::MoveTowards(Vec3(at.x, 0.0f, at.z), Vec3(to.x, 0.0f, to.z), father->speed * dt);
    // Without a real step there is no heading, and FlatDirection would snap him round to +z.
    if (FlatDistance(next, at) > 1e-4f) f->SetRotation(engine::LookRotation(FlatDirection(at, next)));
    f->SetPosition(Vec3(next.x, at.y, next.z));
    return FlatDistance(next, to) <= 1e-3f;
}

void TapTakesAcross(engine::GameObject* tappable, std::function<Vec3(Vec3 from)> across) {
    if (!tappable) return;
    auto* redirect = tappable->GetComponent<TapRedirect>();
    if (!redirect) redirect = tappable->AddComponent<TapRedirect>();
    // Looks him up at each tap, so a father who appears later is found; with none, the tapped
    // point is used.
    redirect->destinationFor = [across = std::move(across)](Vec3 tapped) -> std::optional<Vec3> {
        Father* f = Father::Current();
        return across(f && f->FatherTransform() ? f->FatherTransform()->position() : tapped);
    };
}

}  // namespace game::rides
