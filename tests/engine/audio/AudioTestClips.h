// Clips with values that make mixer arithmetic easy to check.
#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>

namespace audiotest {

// Every sample `level`: the mix of n such voices at gain g is n * level * g exactly.
inline engine::AudioClip Flat(std::string name, float level, int frames, int channels = 1, int rate = 44100) {
    engine::AudioClip c;
    c.name = std::move(name);
    c.sampleRate = rate;
    c.channels = channels;
    c.samples.assign(size_t(frames) * size_t(channels), level);
    return c;
}

inline std::shared_ptr<const engine::AudioClip> Shared(engine::AudioClip c) {
    return std::make_shared<const engine::AudioClip>(std::move(c));
}

}  // namespace audiotest
