/*
 * Converts a clip to another sample rate by blending the two source frames around each output
 * position, channel by channel.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Assert.h"

#include <cmath>

namespace engine {

AudioClip AudioClip::Resampled(int targetRate) const {
    BV_ASSERT(targetRate > 0 && sampleRate > 0, "resampling needs positive rates");
    AudioClip out;
    out.name = name;
    out.channels = channels;
    out.sampleRate = targetRate;
    const size_t inFrames = frameCount();
    // An empty clip, or one with no channels, also leaves here, so the loop below can rely on at
    // least one source frame.
    if (targetRate == sampleRate || inFrames == 0) {
        out.samples = samples;
        return out;
    }
    // Keep the duration: n_out = ceil(n_in * to / from).
    const double step = double(sampleRate) / double(targetRate);
    // From 22050 to 44100 Hz the step is 0.5, and 100 frames become 200.
    const size_t outFrames = size_t(std::ceil(double(inFrames) * double(targetRate) / double(sampleRate)));
    const size_t ch = size_t(channels);
    out.samples.resize(outFrames * ch);
    for (size_t i = 0; i < outFrames; ++i) {
        const double src = double(i) * step;
        size_t i0 = size_t(src);
        if (i0 >= inFrames) i0 = inFrames - 1;
        // The last frame has no right neighbour and is held: in that example output 199 falls at
        // 99.5, and both indices are 99.
        const size_t i1 = i0 + 1 < inFrames ? i0 + 1 : i0;
        const float t = float(src - double(i0));
        for (size_t c = 0; c < ch; ++c) {
            const float a = samples[i0 * ch + c];
            const float b = samples[i1 * ch + c];
            out.samples[i * ch + c] = a + (b - a) * t;
        }
    }
    return out;
}

}  // namespace engine
