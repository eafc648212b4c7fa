/*
 * Turns timed and keyboard colour calls into flips of a gate's animator. The called colour sits in
 * flags shared by all obstacles, but onlyOnce belongs to each one, so each runs its own timer and
 * reads the keys itself. Update then compares the shared colour with its own and clears onlyOnce,
 * which keeps one call from flipping the gate on every frame.
 */
#include "game/characters/ObstacleAnimController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

void ObstacleAnimController::Start() {
    _animator = GetComponent<engine::Animator>();
    if (!_animator) _animator = GetComponentInChildren<engine::Animator>();
    callForRed = callForGreen = callForBlue = false;
    StartCoroutine(AutoAnimFunc());
}

engine::Coroutine ObstacleAnimController::AutoAnimFunc() {
    for (;;) {
        RedBtnFunc();
        co_await engine::WaitForSeconds(1.0f);
    }
}

void ObstacleAnimController::Call(bool red, bool green, bool blue) {
    // All three flags are written together, so a new call replaces the old colour and at most one
    // stays set.
    callForRed = red;
    callForGreen = green;
    callForBlue = blue;
    onlyOnce = true;
}

void ObstacleAnimController::RedBtnFunc() { Call(true, false, false); }
void ObstacleAnimController::GreenBtnFunc() { Call(false, true, false); }
void ObstacleAnimController::BlueBtnFunc() { Call(false, false, true); }

void ObstacleAnimController::Update() {
    // Keys pressed in the same frame overwrite each other in this order: with R and B both down,
    // blue remains.
    if (engine::Input::GetKeyDown("r")) RedBtnFunc();
    if (engine::Input::GetKeyDown("g")) GreenBtnFunc();
    if (engine::Input::GetKeyDown("b")) BlueBtnFunc();

    const char* called = callForBlue ? "blue" : callForGreen ? "green" : callForRed ? "red" : nullptr;
    if (!called) return;
    if (onlyOnce) {
        RefreshAnimsFunc(called);
        onlyOnce = false;
    }
}

void ObstacleAnimController::RefreshAnimsFunc(const std::string& callFor) {
    const bool mine = (obstacleColorCode == ColorCode::red && callFor == "red") ||
                      (obstacleColorCode == ColorCode::green && callFor == "green") ||
                      (obstacleColorCode == ColorCode::blue && callFor == "blue");
    if (!mine || !_animator) return;
    // Each pose is inverted from its own present value, so a pair that starts opposite stays
    // opposite.
    _animator->SetBool("open", !_animator->GetBool("open"));
    _animator->SetBool("close", !_animator->GetBool("close"));
}
