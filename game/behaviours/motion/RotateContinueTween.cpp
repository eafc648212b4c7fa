/*
 * Starts the shared random spin, then sets it running or paused from canManualControl on every
 * Update, so the spin follows control without remembering its last state.
 */
#include "game/behaviours/motion/RotateContinueTween.h"

#include "engine/tween/Tween.h"
#include "game/behaviours/motion/ObjRotateContinue.h"
#include "game/core/StaticChecks.h"

void RotateContinueTween::Start() {
    game::motion::StartContinuousSpin(gameObject(), x, y, rotatingSpeed, directionString);
}

void RotateContinueTween::Update() {
    if (StaticChecks::canManualControl) engine::Tween::Resume(gameObject());
    else engine::Tween::Pause(gameObject());
}
