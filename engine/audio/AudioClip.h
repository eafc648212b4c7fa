// A sound held in memory, ready to mix: float samples in [-1, 1], interleaved when stereo.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;        // the key it is played by ("ButtonClick", "coin_collect_normal", ...)
    int sampleRate = 44100;  // frames per second
    int channels = 1;        // 1 (mono) or 2 (stereo, interleaved left/right)
    std::vector<float> samples;

    size_t frameCount() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double lengthSeconds() const { return sampleRate > 0 ? double(frameCount()) / sampleRate : 0.0; }

    // The same sound at another rate (linear interpolation: these are short effects, and the
    // conversion happens once at load, never in the mixer).
    AudioClip Resampled(int targetRate) const;
};

}  // namespace engine
