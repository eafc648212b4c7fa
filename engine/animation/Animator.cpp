/*
 * Runs a state machine over an AnimatorController's data and turns it into one pose per step.
 * Setting a parameter only changes a bit in values_; nothing reacts until Update, which picks a
 * transition, advances the clocks, samples the clips, blends and hands the result to the rig. A
 * fade is on while blendDuration_ is above zero, and its source is either the previous state,
 * still running, or a frozen pose. Enabled animators also sit in one shared list, each remembering
 * its own slot.
 */
#include "engine/animation/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Animator*>& EnabledList() {
    static std::vector<Animator*> list;
    return list;
}

// Eases the fade in and out: 0.25 gives 0.156, 0.5 gives 0.5, and the slope is zero at both ends.
float SmoothStep01(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

Animator::Animator(AnimatorControllerRef controller) { SetController(std::move(controller)); }

Animator::~Animator() {
    auto& list = EnabledList();
    // OnDisable leaves listIndex_ out of range, so this removes only an animator still listed. The
    // last entry fills the gap, which keeps removal constant-time but changes the order of the
    // list.
    if (listIndex_ < list.size() && list[listIndex_] == this) {
        list[listIndex_] = list.back();
        list[listIndex_]->listIndex_ = listIndex_;
        list.pop_back();
    }
}

const std::vector<Animator*>& Animator::Enabled() { return EnabledList(); }

void Animator::Awake() { rigLooked_ = false; }

void Animator::OnEnable() {
    auto& list = EnabledList();
    // A repeated call must not list the animator twice, or it would be updated twice a frame.
    if (listIndex_ < list.size() && list[listIndex_] == this) return;
    listIndex_ = list.size();
    list.push_back(this);
}

void Animator::OnDisable() {
    auto& list = EnabledList();
    if (listIndex_ < list.size() && list[listIndex_] == this) {
        list[listIndex_] = list.back();
        list[listIndex_]->listIndex_ = listIndex_;
        list.pop_back();
    }
    listIndex_ = size_t(-1);
}

void Animator::SetController(AnimatorControllerRef controller) {
    controller_ = std::move(controller);
    values_ = controller_ ? controller_->defaultValues() : 0;
    warned_.clear();
    blendDuration_ = 0.0f;
    prevState_ = -1;
    state_ = controller_ && controller_->stateCount() > 0 ? controller_->defaultState() : -1;
    stateTime_ = 0.0f;
}

Rig* Animator::rig() {
    if (!rigLooked_ && gameObject()) {
        // Set before the search, so finding no rig is remembered too and the search is not
        // repeated each step; Awake clears it.
        rigLooked_ = true;
        Rig* r = GetComponent<Rig>();
        if (!r) r = gameObject()->GetComponentInChildren<Rig>(true);
        rig_ = r;
    }
    return rig_.get();
}

void Animator::Warn(std::string_view name) const {
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    std::string line = "Animator: parameter '" + std::string(name) + "' does not exist";
    line += " in controller '" + (controller_ ? controller_->name() : std::string("none")) + "'";
    if (gameObject()) line += " of '" + gameObject()->name + "'";
    line += "; check the name (nothing was changed)";
    Debug::Log(line);
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = controller_ ? controller_->ParameterIndex(name) : -1;
    if (i < 0) {
        Warn(name);
        return;
    }
    SetBool(i, value);
}

bool Animator::GetBool(std::string_view name) const {
    int i = controller_ ? controller_->ParameterIndex(name) : -1;
    if (i < 0) {
        Warn(name);
        return false;
    }
    return GetBool(i);
}

bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->ParameterIndex(name) >= 0;
}

void Animator::SetBool(int parameterIndex, bool value) {
    if (!controller_ || parameterIndex < 0 || parameterIndex >= controller_->parameterCount()) return;
    // The 1 must be 64 bits wide, as parameter indices run up to 63.
    uint64_t bit = uint64_t(1) << parameterIndex;
    values_ = value ? (values_ | bit) : (values_ & ~bit);
}

bool Animator::GetBool(int parameterIndex) const {
    if (!controller_ || parameterIndex < 0 || parameterIndex >= controller_->parameterCount()) return false;
    return (values_ >> parameterIndex) & 1u;
}

std::string_view Animator::currentStateName() const {
    if (!controller_ || state_ < 0) return {};
    return controller_->state(state_).name;
}

std::string_view Animator::previousStateName() const {
    if (!controller_ || !isInTransition() || prevState_ < 0) return {};
    return controller_->state(prevState_).name;
}

float Animator::currentClipLength() const {
    if (!controller_ || state_ < 0) return 0.0f;
    const ClipRef& c = controller_->state(state_).clip;
    return c ? c->length : 0.0f;
}

std::string_view Animator::currentClipName() const {
    if (!controller_ || state_ < 0) return {};
    const ClipRef& c = controller_->state(state_).clip;
    return c ? std::string_view(c->name) : std::string_view();
}

float Animator::normalizedTime() const {
    float len = currentClipLength();
    // A clip of no length stays at 0, so a transition waiting for an exit time above 0 never
    // leaves such a state.
    return len > 0.0f ? stateTime_ / len : 0.0f;
}

float Animator::transitionProgress() const {
    return isInTransition() ? Mathf::Clamp01(blendElapsed_ / blendDuration_) : 1.0f;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    int i = controller_ ? controller_->StateIndex(state) : -1;
    if (i < 0) {
        Debug::Log("Animator: state '" + std::string(state) + "' does not exist in controller '" +
                   (controller_ ? controller_->name() : std::string("none")) + "'; Play is ignored");
        return;
    }
    state_ = i;
    blendDuration_ = 0.0f;
    prevState_ = -1;
    // currentClipLength reads state_, so the new state has to be set first.
    stateTime_ = std::max(0.0f, normalizedTime) * currentClipLength();
}

void Animator::EnterState(int state, float blend) {
    if (blend > 0.0f) {
        if (isInTransition()) {
            // Interrupted mid-fade: fade on from exactly what is on screen now.
            frozen_ = pose_;
            prevState_ = -1;
        } else {
            // Taken before state_ and stateTime_ are overwritten below; the old state's clock
            // carries on from here during the fade.
            prevState_ = state_;
            prevTime_ = stateTime_;
        }
        blendElapsed_ = 0.0f;
        blendDuration_ = blend;
    } else {
        blendDuration_ = 0.0f;
        prevState_ = -1;
    }
    state_ = state;
    stateTime_ = 0.0f;
}

void Animator::Update(float deltaTime) {
    if (!controller_ || state_ < 0) return;
    const AnimatorController& c = *controller_;
    const float dt = std::max(0.0f, deltaTime) * speed;

    // At most one transition per update: the any-state ones first, then the state's own.
    const AnimatorController::CompiledTransition* fire = nullptr;
    for (const auto& t : c.anyStateTransitions()) {
        // Without the check on t.to, a condition that stays true would restart the state on each
        // update.
        if (t.to != state_ && (values_ & t.mask) == t.expected) {
            fire = &t;
            break;
        }
    }
    if (!fire) {
        // Measured before this step's time is added, so an exit time reached in this step can fire
        // only in the next one.
        const float nt = normalizedTime();
        for (const auto& t : c.transitionsFrom(state_)) {
            if ((values_ & t.mask) != t.expected) continue;
            // A negative exit time means no waiting.
            if (t.exitTime >= 0.0f && nt < t.exitTime) continue;
            fire = &t;
            break;
        }
    }
    if (fire) EnterState(fire->to, fire->blend);

    const AnimatorController::State& st = c.state(state_);
    stateTime_ += dt * st.speed;
    if (isInTransition()) {
        blendElapsed_ += dt;
        if (prevState_ >= 0) prevTime_ += dt * c.state(prevState_).speed;
        // Ending the fade here, before any blending, makes its last step show the new state alone.
        if (blendElapsed_ >= blendDuration_) {
            blendDuration_ = 0.0f;
            prevState_ = -1;
        }
    }

    // This overwrites the pose last shown, so EnterState has to have copied it to frozen_ by now.
    if (st.clip) st.clip->Sample(stateTime_, pose_);
    else pose_.Reset();
    Vec3 rootVelocity = st.clip ? st.clip->rootVelocity : Vec3(0.0f);
    if (isInTransition()) {
        const float w = SmoothStep01(blendElapsed_ / blendDuration_);
        if (prevState_ >= 0) {
            const ClipRef& pc = c.state(prevState_).clip;
            if (pc) pc->Sample(prevTime_, source_);
            else source_.Reset();
            Pose::Blend(source_, pose_, w, pose_);
            // The velocities mix by the same weight as the poses: going from 2 m/s to 0, at w 0.25
            // the object moves at 1.5.
            if (pc) rootVelocity = pc->rootVelocity * (1.0f - w) + rootVelocity * w;
        } else {
            Pose::Blend(frozen_, pose_, w, pose_);
            // A frozen pose carries no velocity, so the movement grows from zero with the fade.
            rootVelocity *= w;
        }
    }

    if (Rig* r = rig()) r->ApplyPose(pose_);
    if (applyRootMotion && dt > 0.0f && glm::dot(rootVelocity, rootVelocity) > 0.0f) {
        if (Transform* t = transform()) t->Translate(rootVelocity * dt, Space::Self);
    }
}

}  // namespace engine
