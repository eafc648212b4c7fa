/*
 * Carries an object round a named list of corner points while it turns or faces the father. Start
 * loads the corners and starts a timer; each time the timer ends, currentPoint steps on and the
 * timer is started again. FixedUpdate reads that index and glides toward the corner, so the timer
 * picks the target and the physics step does the moving.
 */
#include "game/player/pathCustomTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPaths.h"
#include "game/behaviours/motion/RotateContinueTween.h"
#include "game/player/PlayerController.h"

#include <algorithm>

using namespace engine;

// The returned strings are the keys for TweenPaths::Get, so they must match the names of the
// scene's paths. The final return serves none and any value outside the enum.
std::string_view pathCustomTween::PathName(CustomPathTypes type) {
    switch (type) {
        case CustomPathTypes::circlePath: return "circlePath";
        case CustomPathTypes::trianglePath: return "trianglePath";
        case CustomPathTypes::squarePath: return "squarePath";
        case CustomPathTypes::verticalPath: return "verticalPath";
        case CustomPathTypes::horizontalPath: return "horizontalPath";
        case CustomPathTypes::zigzag: return "zigzag";
        case CustomPathTypes::none: break;
    }
    return "none";
}

void pathCustomTween::Start() {
    auto* spin = gameObject()->GetComponent<RotateContinueTween>();
    if (!usePathTween) {
        if (spin) spin->SetEnabled(true);
        return;
    }
    currentPoint = startPoint;
    if (spin) spin->SetEnabled(false);
    // The spin may already have started this frame (its Start can run before ours); a path
    // mover's turning is its own, so nothing of that spin is kept.
    Tween::Stop(gameObject());
    currentPathName = std::string(PathName(currentPathType));
    customPaths = TweenPaths::Get(currentPathName);
    // With no corners, usePathTween is cleared, so neither the timer nor the glide runs and
    // currentPoint is never used as an index.
    if (customPaths.empty()) {
        Debug::Log("pathCustomTween: path \"" + currentPathName + "\" has no points; place that path in the scene");
        usePathTween = false;
    } else if (currentPoint < 0 || currentPoint >= int(customPaths.size())) {
        Debug::Log("pathCustomTween: startPoint lies outside path \"" + currentPathName + "\"; starting at its first corner");
        currentPoint = 0;
    }
    if (usePathTween) StartCoroutine(CornerTimer());
    // Must come after Tween::Stop above, which would otherwise end this turn too. Any direction
    // other than "x" or "y" turns about z.
    if (canSelfRotate) {
        Vec3 amount(0.0f);
        if (rotationDirection == "x") amount.x = 360.0f;
        else if (rotationDirection == "y") amount.y = 360.0f;
        else amount.z = 360.0f;
        Tween::RotateBy(gameObject(), {.amount = amount, .time = 900.0f, .delay = 0.0f, .ease = Ease::Linear, .loop = Loop::Loop});
    }
}

Coroutine pathCustomTween::CornerTimer() {
    co_await WaitForSeconds(1.0f);
    MoveToCompletedFunc();
}

// Wraps past the last corner: with 4 corners the index goes 3, then 0. Starting the timer anew
// here is what keeps the hops going.
void pathCustomTween::MoveToCompletedFunc() {
    currentPoint += 1;
    if (currentPoint >= int(customPaths.size())) currentPoint = 0;
    StartCoroutine(CornerTimer());
}

void pathCustomTween::MoveToFunc() {
    if (customPaths.empty()) return;
    Tween::MoveTo(gameObject(), {.target = customPaths[size_t(currentPoint)],
                                 .time = 1.0f,
                                 .ease = Ease::Linear,
                                 .loop = Loop::None,
                                 .onComplete = [self = engine::Ref<pathCustomTween>(this)] {
                                     if (self) self->MoveToCompletedFunc();
                                 }});
}

void pathCustomTween::FixedUpdate() {
    Transform* t = transform();
    if (usePathTween && !customPaths.empty()) {
        const Vec3 p = t->position();
        // moveTime acts as a rate, so a larger value moves faster: at 1 with a 0.02 s step, each
        // step covers 2% of the remaining gap. The cap at 1 prevents overshooting the corner.
        const float k = std::min(1.0f, moveTime * Time::fixedDeltaTime());
        t->SetPosition(p + (customPaths[size_t(currentPoint)] - p) * k);
    }
    if (!canSelfRotate) {
        if (PlayerController* father = PlayerController::_instance()) t->LookAt(father->transform()->position());
    }
}
