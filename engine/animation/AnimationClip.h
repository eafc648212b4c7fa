// A clip: a function of time that poses a rig, with a length and what happens past the end
// (start again, or hold the last pose). Procedural clips are plain functions, so a clip costs
// a few sines per bone and no key data.
#pragma once

#include "engine/animation/Pose.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct AnimationClip {
    using Sampler = std::function<void(float time, Pose& pose)>;

    std::string name;
    float length = 1.0f;  // seconds
    bool loop = true;     // false: holds its last pose after `length`
    Sampler sampler;      // fills the bones it moves (the pose starts at rest)
    // Walking clips that carry their character: metres per second in the character's own
    // axes, applied when the animator's applyRootMotion is on.
    Vec3 rootVelocity{0.0f};

    // The clip's time for a state that has run `time` seconds: wrapped, or held at the end.
    float ClipTime(float time) const;
    // Resets `pose` to rest, then poses it at the state's `time`.
    void Sample(float time, Pose& pose) const;
};

using ClipRef = std::shared_ptr<const AnimationClip>;

ClipRef MakeClip(std::string name, float length, bool loop, AnimationClip::Sampler sampler, Vec3 rootVelocity = Vec3(0.0f));

}  // namespace engine
