// The father's animation driver and his six global animation flags. It sits on the father's
// model, which carries the Animator, a box collider and a rigid body that physics holds still
// (every axis frozen) until he dies. Once per frame the flags become animator parameters.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Animator;
class BoxCollider;
}  // namespace engine

class HumanAnimController : public engine::Behaviour {
public:
    static inline engine::Ref<HumanAnimController> _mainInstance;
    static HumanAnimController* _instance();

    // Written by the player controller, the level flow and the guards; all false at set-up.
    static inline bool walk = false;
    static inline bool slide = false;
    static inline bool jump = false;
    static inline bool dance = false;
    static inline bool kick = false;
    static inline bool die = false;

    engine::Ref<engine::Animator> _animator;
    bool danceOnlyOnce = true;
    bool isActive = false;
    float moveSpeed = 1.0f;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnCollisionStay(const engine::Collision& c) override;
    void OnCollisionExit(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider* other) override;

    void InitialisationFunc();
    void RefreshAnimsFunc();
    void KickOnFunc();
    void KickOffFunc();
    // Lets physics have the body: every position and rotation constraint goes.
    void DieFunc();
    // "gethit" only; any other purpose does nothing.
    engine::Coroutine DelayFunc(std::string purpose);

    // The six flags back to false (set-up, and tests between scenes).
    static void ResetFlags();

    // He has died in this attempt: physics has his body and the die clip holds.
    bool fallen() const { return fallen_; }

private:
    bool fallen_ = false;
};
