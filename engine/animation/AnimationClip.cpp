/*
 * Turns the time a state has run into a time within the clip and poses the rig from it.
 */
#include "engine/animation/AnimationClip.h"

#include <cmath>

namespace engine {

float AnimationClip::ClipTime(float time) const {
    // Written as a negation so that NaN also gives 0; the length test keeps zero out of fmod.
    if (!(time > 0.0f) || length <= 0.0f) return 0.0f;
    if (loop) return std::fmod(time, length);
    return time < length ? time : length;
}

void AnimationClip::Sample(float time, Pose& pose) const {
    pose.Reset();
    if (sampler) sampler(ClipTime(time), pose);
}

ClipRef MakeClip(std::string name, float length, bool loop, AnimationClip::Sampler sampler, Vec3 rootVelocity) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length > 0.0f ? length : 0.0f;
    c->loop = loop;
    c->sampler = std::move(sampler);
    c->rootVelocity = rootVelocity;
    return c;
}

}  // namespace engine
