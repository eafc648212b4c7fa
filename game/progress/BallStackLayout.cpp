/*
 * Recomputes the whole pile from its live children every frame instead of keeping a list of balls.
 * LateUpdate measures the father's travel for the roll, compares the ball count with the last one
 * to start a hang, then lets Place move balls, spawn point and model toward their slots. Snap uses
 * the same Place without a speed limit. ReleaseKnockedBall handles a ball that has left the pile
 * and touches none of this state.
 */
#include "game/progress/BallStackLayout.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/progress/Ball_Controller.h"

#include <cmath>

using engine::Vec3;

namespace {
constexpr float kKnockedBallLifetime = 4.0f;

// A negative step means jump straight to the target, which is how Snap places everything at once;
// a step of zero moves nothing.
float Approach(float current, float target, float maxStep) {
    return maxStep < 0.0f ? target : engine::Mathf::MoveTowards(current, target, maxStep);
}
}  // namespace

void BallStackLayout::Start() {
    lastPosition_ = transform()->position();
    Snap();
}

void BallStackLayout::Snap() {
    // Set first, so that the next LateUpdate does not take the starting count for a loss.
    lastCount_ = CountBalls();
    Place(-1.0f, false);
}

int BallStackLayout::CountBalls() const {
    int n = 0;
    engine::Transform* stack = transform();
    for (int i = game::kPileFixedChildren; i < stack->childCount(); ++i) {
        // A ball waiting to be destroyed may still be a child, so it is left out here and in
        // Place; both must skip the same ones or count and slots disagree.
        if (!stack->GetChild(i)->gameObject()->isDestroyPending()) ++n;
    }
    return n;
}

void BallStackLayout::LateUpdate() {
    const Vec3 here = transform()->position();
    const Vec3 moved = here - lastPosition_;
    lastPosition_ = here;
    const float travelled = std::sqrt(moved.x * moved.x + moved.z * moved.z);
    // Rolling without slipping: the distance over the radius, in degrees.
    if (ballDiameter > 0.0f) roll_ = std::fmod(roll_ + travelled / (ballDiameter * 0.5f) * engine::Mathf::Rad2Deg, 360.0f);
    const int count = CountBalls();
    const double now = engine::Time::timeAsDouble();
    // Only a drop in the count starts the hang, and a further loss during it starts the time
    // again.
    if (count < lastCount_) hangUntil_ = now + double(hangTime);
    lastCount_ = count;
    Place(settleSpeed * engine::Time::deltaTime(), now < hangUntil_);
}

void BallStackLayout::Place(float maxStep, bool holdHeights) {
    engine::Transform* stack = transform();
    const float radius = ballDiameter * 0.5f;
    int balls = 0;
    for (int i = game::kPileFixedChildren; i < stack->childCount(); ++i) {
        engine::Transform* ball = stack->GetChild(i);
        if (ball->gameObject()->isDestroyPending()) continue;
        // Slots are ball centres: with diameter 0.8 they stand at 0.4, 1.2, 2.0. Counting balls
        // rather than child indices closes the gap of a skipped one.
        const float slotY = radius + ballDiameter * float(balls);
        Vec3 p = ball->localPosition();
        p.x = Approach(p.x, 0.0f, maxStep);
        p.z = Approach(p.z, 0.0f, maxStep);
        // Holding only prevents sinking; a ball below its slot still rises, so added balls make
        // room even during a hang.
        if (!holdHeights || p.y < slotY) p.y = Approach(p.y, slotY, maxStep);
        ball->SetLocalPosition(p);
        ball->SetLocalRotation(engine::AngleAxis(roll_, engine::Vectors::right));
        ++balls;
    }
    if (spawnPoint) spawnPoint->transform()->SetLocalPosition(Vec3(0.0f, radius + ballDiameter * float(balls), 0.0f));
    if (!model) return;
    // Once the father is dead physics has him and he falls where he falls.
    if (auto* body = model->GetComponent<engine::Rigidbody>();
        body && !engine::HasAny(body->constraints(), engine::RigidbodyConstraints::FreezePositionY)) {
        return;
    }
    engine::Transform* m = model->transform();
    Vec3 p = m->localPosition();
    // Three balls of 0.8 put the feet at 2.4 - 0.04 = 2.36; with no balls he stands at 0, without
    // the sink.
    const float target = balls > 0 ? StackHeight(balls) - footSink : 0.0f;
    if (!holdHeights || p.y < target) p.y = Approach(p.y, target, maxStep);
    m->SetLocalPosition(p);
}

namespace game {

void ReleaseKnockedBall(engine::GameObject* ball, const engine::Transform* stack) {
    // Detaching the ball from the pile is left to the caller.
    if (!ball) return;
    // It no longer belongs to the pile: no more coins or obstacles for it.
    if (auto* controller = ball->GetComponent<Ball_Controller>()) controller->SetEnabled(false);
    if (auto* body = ball->GetComponent<engine::Rigidbody>()) {
        // The body has to stop being kinematic before the push, since forces do not move a
        // kinematic body.
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->SetConstraints(engine::RigidbodyConstraints::None);
        // Out behind the father and a little to one side, as if he had stepped off it.
        const Vec3 back = stack ? -stack->forward() : engine::Vectors::back;
        const Vec3 side = stack ? stack->right() : engine::Vectors::right;
        const Vec3 push = back * 2.5f + side * engine::Random::Range(-1.5f, 1.5f) + engine::Vectors::up * 1.5f;
        // A velocity change ignores mass, so every ball leaves at the same speeds: 2.5 back, 1.5
        // up and up to 1.5 to either side.
        body->AddForce(push, engine::ForceMode::VelocityChange);
    }
    engine::Destroy(ball, kKnockedBallLifetime);
}

}  // namespace game
