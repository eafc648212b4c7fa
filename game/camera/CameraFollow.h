// The main camera's follow behaviour: it keeps the camera at the offset it had from the father
// when it started (its rotation is never touched), with a short random shake on request.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class CameraFollow : public engine::Behaviour {
public:
    static inline engine::Ref<CameraFollow> _mainInstance;
    static CameraFollow* _instance();

    // Follow `player` instead of the father.
    bool followToPublicObj = false;
    engine::Ref<engine::GameObject> player;

    engine::Vec3 offset{0.0f};  // camera minus target, taken at start
    bool canFollowPlayer = false;
    float shakeDuration = 0.0f;  // seconds of shake left
    float shakeAmount = 0.1f;    // radius of the per-frame offset
    float decreaseFactor = 1.0f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::GameObject* Target() const;
    engine::Ref<engine::GameObject> target_;
};
