// Plays an animation state machine on an object: holds the parameter values, the current
// state and its time, crossfades between states and poses the object's rig (on the same
// object, or else the first one among its children). The AnimationSystem updates every
// enabled animator once per frame in the animation stage; parameters may be set at any time.
//
// Asking for a parameter the controller lacks changes nothing and logs one line per name and
// animator: "Animator: parameter 'x' does not exist ...".
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/Pose.h"
#include "engine/animation/Rig.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator final : public Component {
public:
    Animator() = default;
    explicit Animator(AnimatorControllerRef controller);
    ~Animator() override;

    // Sets the parameters to the controller's defaults and enters its default state.
    void SetController(AnimatorControllerRef controller);
    const AnimatorControllerRef& controller() const { return controller_; }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // false (and the warning) when missing
    bool HasParameter(std::string_view name) const;
    // By index (AnimatorController::ParameterIndex), for code that sets a flag every frame.
    void SetBool(int parameterIndex, bool value);
    bool GetBool(int parameterIndex) const;

    // The state playing (the one being blended to during a crossfade).
    std::string_view currentStateName() const;
    int currentState() const { return state_; }
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    // Time in the current state over its clip's length: 1 after one play through; a looping
    // clip counts on (2.5 = half-way through its third loop).
    float normalizedTime() const;
    float currentClipLength() const;
    std::string_view currentClipName() const;
    bool isInTransition() const { return blendDuration_ > 0.0f; }
    float transitionProgress() const;  // 0 to 1 while in a transition, else 1
    std::string_view previousStateName() const;  // the state being faded out, or empty

    // Jumps to `state` at once, with no crossfade.
    void Play(std::string_view state, float normalizedTime = 0.0f);

    float speed = 1.0f;
    // Walking clips that carry a root velocity move this object (pacing crowd characters).
    bool applyRootMotion = false;

    // One step: transitions, clock, pose. Normally called by the AnimationSystem.
    void Update(float deltaTime);
    const Pose& pose() const { return pose_; }
    Rig* rig();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Every enabled animator on an active object, for the AnimationSystem.
    static const std::vector<Animator*>& Enabled();

private:
    void Warn(std::string_view name) const;
    void EnterState(int state, float blend);

    AnimatorControllerRef controller_;
    uint64_t values_ = 0;
    int state_ = -1;
    float stateTime_ = 0.0f;
    int prevState_ = -1;  // -1 during a crossfade from a frozen pose
    float prevTime_ = 0.0f;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;  // > 0 while crossfading
    Pose pose_;
    Pose source_;
    Pose frozen_;
    Ref<Rig> rig_;
    bool rigLooked_ = false;
    mutable std::vector<std::string> warned_;
    size_t listIndex_ = size_t(-1);
};

}  // namespace engine
