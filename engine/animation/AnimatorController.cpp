/*
 * Builds the state machine's tables by turning names into indices as things are added, so that an
 * Animator can test a transition with a bit mask instead of looking up names. Parameters and
 * states must therefore be added before the transitions that name them. Transitions keep the order
 * they were added in, and the Animator fires the first that matches, so earlier ones win.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/Assert.h"

namespace engine {

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

std::shared_ptr<AnimatorController> AnimatorController::Create(std::string name) {
    return std::make_shared<AnimatorController>(std::move(name));
}

void AnimatorController::AddParameter(std::string name, bool defaultValue) {
    BV_ASSERT(ParameterIndex(name) < 0, "animator parameter added twice");
    BV_ASSERT(int(parameterNames_.size()) < kMaxParameters, "too many animator parameters (64 at most)");
    // The bit is the index the name is about to get, so this has to come before the push.
    if (defaultValue) defaults_ |= uint64_t(1) << parameterNames_.size();
    parameterNames_.push_back(std::move(name));
}

void AnimatorController::AddState(std::string name, ClipRef clip, float speed) {
    BV_ASSERT(StateIndex(name) < 0, "animator state added twice");
    states_.push_back(State{std::move(name), std::move(clip), speed});
    // Keeps one transition list per state, at the same index as the state.
    stateTransitions_.emplace_back();
    if (defaultState_ < 0) defaultState_ = 0;
}

void AnimatorController::SetDefaultState(std::string_view name) {
    int i = StateIndex(name);
    BV_ASSERT(i >= 0, "default state names no state of this controller");
    if (i >= 0) defaultState_ = i;
}

AnimatorController::CompiledTransition AnimatorController::Compile(int from, std::string_view to,
                                                                   const std::vector<AnimatorCondition>& when,
                                                                   float blend, float exitTime) const {
    CompiledTransition c;
    c.from = from;
    c.to = StateIndex(to);
    BV_ASSERT(c.to >= 0, "transition to a state this controller does not have");
    if (c.to < 0) c.to = 0;
    // Requiring parameter 0 true and parameter 2 false gives mask 5 and expected 1: values 3
    // match, since parameter 1 is masked out, and values 5 do not. With no conditions both stay 0
    // and the test always passes.
    for (const AnimatorCondition& cond : when) {
        int p = ParameterIndex(cond.parameter);
        BV_ASSERT(p >= 0, "transition condition names a parameter this controller does not have");
        if (p < 0) continue;
        uint64_t bit = uint64_t(1) << p;
        c.mask |= bit;
        if (cond.value) c.expected |= bit;
    }
    c.blend = blend > 0.0f ? blend : 0.0f;
    c.exitTime = exitTime;
    return c;
}

void AnimatorController::AddTransition(const AnimatorTransition& t) {
    // An empty source name stands for any state, stored with -1 as its source index.
    if (t.from.empty()) {
        anyTransitions_.push_back(Compile(-1, t.to, t.when, t.blend, t.exitTime));
        return;
    }
    int from = StateIndex(t.from);
    BV_ASSERT(from >= 0, "transition from a state this controller does not have");
    if (from < 0) return;
    stateTransitions_[size_t(from)].push_back(Compile(from, t.to, t.when, t.blend, t.exitTime));
}

void AnimatorController::AddAnyStateTransition(std::string to, std::vector<AnimatorCondition> when, float blend) {
    AddTransition(AnimatorTransition{.from = {}, .to = std::move(to), .when = std::move(when), .blend = blend});
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameterNames_.size(); ++i) {
        if (parameterNames_[i] == name) return int(i);
    }
    return -1;
}

int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return int(i);
    }
    return -1;
}

}  // namespace engine
