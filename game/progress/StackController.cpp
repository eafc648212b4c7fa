/*
 * Adds and removes balls as children of this object, so the child list itself is the pile and no
 * separate count is kept. StackOneObjFunc appends a ball; DeStackOneObjFunc takes one out and
 * hands it to ReleaseKnockedBall. Update watches the child count and starts the player's
 * FallAndLose when no ball is left.
 */
#include "game/progress/StackController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/progress/BallStackLayout.h"
#include "game/core/FatherLife.h"
#include "game/core/PlayEvents.h"
#include "game/core/Father.h"
#include "game/core/StaticChecks.h"

StackController* StackController::_instance() {
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<StackController>();
    return _mainInstance.get();
}

int StackController::ballCount() const {
    const int n = transform()->childCount() - kFixedChildren;
    return n > 0 ? n : 0;
}

void StackController::Update() {
    if (engine::Input::GetKeyDown("g")) DeStackOneObjFunc();
    if (transform()->childCount() <= kFixedChildren) {
        if (StaticChecks::canManualControl) game::life::NoteDeath("balls");
        if (game::Father* player = game::Father::Current()) StartCoroutine(player->FallAndLose());
    }
}

void StackController::StackOneObjFunc() {
    if (!ballPrefab) {
        engine::Debug::Log("StackController has no ballPrefab: set the stacked-ball template on the stack");
        return;
    }
    const engine::Vec3 at = ballSpawnPosRef ? ballSpawnPosRef->transform()->position() : transform()->position();
    engine::GameObject* ball = engine::Instantiate(ballPrefab, at, engine::QuatIdentity(), transform());
    if (ball) ball->tag = "innerball";
}

void StackController::DeStackOneObjFunc() {
    if (transform()->childCount() < kFixedChildren + 1) {
        engine::Debug::Log("GAME OVER HEREEEEEEEEEEEEEEEEEEEEEE");
        return;
    }
    // The index just after the fixed children is the earliest-added ball.
    engine::GameObject* ball = transform()->GetChild(kFixedChildren)->gameObject();
    ball->tag = "Untagged";
    game::PlayEvents* gm = game::PlayEvents::Current();
    engine::Transform* removed = gm && gm->RemovedBallsParent() ? gm->RemovedBallsParent()->transform() : nullptr;
    // Leaving this parent is what lowers ballCount, so the ball is moved out before it is released
    // and the loss reported.
    ball->transform()->SetParent(removed, true);
    game::ReleaseKnockedBall(ball, transform());
    if (gm) gm->BallLost(transform()->position());
}
