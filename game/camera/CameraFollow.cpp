/*
 * Holds the camera at the offset measured in Start, so the camera must already stand in its
 * intended place relative to the target by then.
 */
#include "game/camera/CameraFollow.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/player/PlayerController.h"

CameraFollow* CameraFollow::_instance() {
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<CameraFollow>();
    return _mainInstance.get();
}

engine::GameObject* CameraFollow::Target() const { return target_.get(); }

void CameraFollow::Start() {
    if (followToPublicObj) {
        target_ = player;
    } else if (PlayerController* father = PlayerController::_instance()) {
        target_ = father->gameObject();
    }
    canFollowPlayer = bool(target_);
    if (canFollowPlayer) offset = transform()->position() - target_->transform()->position();
}

void CameraFollow::Update() { canFollowPlayer = bool(target_); }

void CameraFollow::LateUpdate() {
    if (!canFollowPlayer || !target_) return;
    // Placing the camera afresh from the target each time drops the last frame's shake, so the
    // random offsets do not add up to a drift.
    transform()->SetPosition(target_->transform()->position() + offset);
    // Following the public object skips the shake, and shakeDuration does not run down meanwhile.
    if (followToPublicObj) return;
    if (shakeDuration > 0.0f) {
        transform()->SetLocalPosition(transform()->localPosition() + engine::Random::InsideUnitSphere() * shakeAmount);
        shakeDuration -= engine::Time::deltaTime() * decreaseFactor;
    }
}
