// An animation state machine as shared data: named bool parameters with defaults, states
// (each plays a clip at a speed) and transitions that fire on parameter conditions, from one
// state or from any state, with a crossfade time. Many animators share one controller.
//
//   auto c = AnimatorController::Create("guard");
//   c->AddParameter("aim");
//   c->AddState("walk", Clips::Walk());
//   c->AddState("aim", Clips::Aim());
//   c->AddAnyStateTransition("aim", {{"aim", true}}, 0.15f);
//   c->AddAnyStateTransition("walk", {{"aim", false}});
//
// Each update the animator tries the any-state transitions in the order they were added, then
// the current state's own; the first whose conditions all hold fires. An any-state transition
// never restarts the state that is already playing.
#pragma once

#include "engine/animation/AnimationClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorCondition {
    std::string parameter;
    bool value = true;  // the parameter must hold this value
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> when{};
    float blend = 0.15f;     // seconds of crossfade
    float exitTime = -1.0f;  // when >= 0: fires only once `from` has played this much of its
                             // clip (normalised; 1 = its end), conditions permitting
};

class AnimatorController {
public:
    static constexpr int kMaxParameters = 64;

    struct State {
        std::string name;
        ClipRef clip;
        float speed = 1.0f;
    };
    // Resolved for speed: conditions are bit masks over the parameters.
    struct CompiledTransition {
        int from = -1;  // -1: any state
        int to = 0;
        uint64_t mask = 0, expected = 0;
        float blend = 0.15f;
        float exitTime = -1.0f;
    };

    explicit AnimatorController(std::string name);
    static std::shared_ptr<AnimatorController> Create(std::string name);

    const std::string& name() const { return name_; }

    // Names are the state machine's own: a second parameter or state of the same name is a
    // programmer error, as is a transition naming something that does not exist.
    void AddParameter(std::string name, bool defaultValue = false);
    void AddState(std::string name, ClipRef clip, float speed = 1.0f);
    void SetDefaultState(std::string_view name);  // the first state added, unless set
    void AddTransition(const AnimatorTransition& t);
    void AddAnyStateTransition(std::string to, std::vector<AnimatorCondition> when, float blend = 0.15f);

    int ParameterIndex(std::string_view name) const;  // -1 when missing
    int StateIndex(std::string_view name) const;      // -1 when missing
    int parameterCount() const { return int(parameterNames_.size()); }
    const std::string& parameterName(int i) const { return parameterNames_[size_t(i)]; }
    const std::vector<std::string>& parameterNames() const { return parameterNames_; }
    uint64_t defaultValues() const { return defaults_; }
    int stateCount() const { return int(states_.size()); }
    const State& state(int i) const { return states_[size_t(i)]; }
    int defaultState() const { return defaultState_; }
    const std::vector<CompiledTransition>& anyStateTransitions() const { return anyTransitions_; }
    const std::vector<CompiledTransition>& transitionsFrom(int state) const { return stateTransitions_[size_t(state)]; }

private:
    CompiledTransition Compile(int from, std::string_view to, const std::vector<AnimatorCondition>& when, float blend,
                               float exitTime) const;

    std::string name_;
    std::vector<std::string> parameterNames_;
    uint64_t defaults_ = 0;
    std::vector<State> states_;
    int defaultState_ = -1;
    std::vector<CompiledTransition> anyTransitions_;
    std::vector<std::vector<CompiledTransition>> stateTransitions_;
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace engine
