/*
 * Keeps the global gain in the shared audio state and passes it to the mixer as its master volume.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioState.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioListener::SetVolume(float volume) {
    auto& s = detail::State();
    // std::clamp would let NaN through, so a volume that is not finite, even +infinity, means
    // silence.
    s.listenerVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    s.mixer.SetMasterVolume(s.listenerVolume);
}

float AudioListener::volume() { return detail::State().listenerVolume; }

}  // namespace engine
