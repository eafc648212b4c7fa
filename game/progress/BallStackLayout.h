// How the ball stack looks: the balls stand one on another under the father, the earliest-added
// at the bottom, and the father's model rides on the top one. Balls settle into their places,
// the spawn point sits on top of the pile, and the balls roll as the father walks. When the
// bottom ball is knocked out the rest hang a moment before they drop, cartoon-style: by then
// the father is past what knocked it, so one obstacle costs one ball. It sits on the stack
// object beside StackController.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {
// The pile object's first children that are no balls (where a new ball appears, the base).
inline constexpr int kPileFixedChildren = 2;
}  // namespace game

class BallStackLayout : public engine::Behaviour {
public:
    float ballDiameter = 0.8f;
    // How fast balls and the model settle into their places, metres per second.
    float settleSpeed = 7.0f;
    // The model sinks this far into the top ball, so physics always sees him standing on it.
    float footSink = 0.04f;
    // How long the pile hangs in the air after losing a ball, seconds.
    float hangTime = 0.25f;
    engine::Ref<engine::GameObject> model;  // the father's model, lifted by the pile
    engine::Ref<engine::GameObject> spawnPoint;

    void Start() override;
    void LateUpdate() override;

    // Height of the pile's top (where the model's feet go) for `balls` balls.
    float StackHeight(int balls) const { return ballDiameter * float(balls); }
    // Puts every ball and the model in place at once.
    void Snap();

private:
    void Place(float maxStep, bool holdHeights);
    int CountBalls() const;

    engine::Vec3 lastPosition_{0.0f};
    float roll_ = 0.0f;  // degrees
    int lastCount_ = -1;
    double hangUntil_ = -1.0;
};

namespace game {
// A ball knocked off the pile: physics takes it, it is pushed out from under the father and
// rolls away, and it is cleared from the level a few seconds later.
void ReleaseKnockedBall(engine::GameObject* ball, const engine::Transform* stack);
}  // namespace game
