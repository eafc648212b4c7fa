#include "engine/audio/Audio.h"

#include "engine/audio/AudioState.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <cmath>
#include <string>

namespace engine {

namespace detail {
AudioState& State() {
    static AudioState* state = new AudioState;
    return *state;
}
}  // namespace detail

using detail::State;

namespace {
constexpr int kDeviceBufferFrames = 512;  // ~12 ms at 44.1 kHz: short enough for taps to feel instant

// SDL calls this on its audio thread and gives the length in bytes. With two float channels a
// frame takes 8 bytes, so a request of 4096 bytes asks for 512 frames.
void SDLCALL FillDevice(void* user, Uint8* stream, int len) {
    auto* mixer = static_cast<Mixer*>(user);
    mixer->Render(reinterpret_cast<float*>(stream), len / int(sizeof(float) * Mixer::OutputChannels));
}

// Also cleans up after an Init that failed to open a device, when only the subsystem needs
// stopping. The subsystem is stopped only if Init started it, so SDL audio begun elsewhere keeps
// running.
void CloseDevice() {
    auto& s = State();
    if (s.device != 0) {
        SDL_CloseAudioDevice(s.device);  // waits for a running callback to return
        s.device = 0;
    }
    if (s.ownsSdlAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.ownsSdlAudio = false;
    }
}
}  // namespace

bool Audio::Init(bool headless) {
    auto& s = State();
    // A second call keeps the open device, even when it asks for headless.
    if (s.device != 0) return true;
    if (headless) return false;

    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Debug::Log(std::string("Audio: the sound system could not start (") + SDL_GetError() +
                       "); the game runs silent. Check the sound setup or set SDL_AUDIODRIVER");
            return false;
        }
        s.ownsSdlAudio = true;
    }
    SDL_AudioSpec want{};
    want.freq = detail::AudioState::DefaultSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::OutputChannels;
    want.samples = kDeviceBufferFrames;
    want.callback = FillDevice;
    want.userdata = &s.mixer;
    SDL_AudioSpec got{};
    // SDL converts format and channel count for us; a different rate we take and convert the
    // clips to once, so the mixer never resamples.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        Debug::Log(std::string("Audio: no sound device could be opened (") + SDL_GetError() +
                   "); the game runs silent and still records sound requests. Check the sound setup or "
                   "set SDL_AUDIODRIVER");
        CloseDevice();
        return false;
    }
    s.device = id;
    // SDL opens devices paused, so the callback is not yet pulling frames while the mixer's rate
    // and the clips change.
    if (got.freq > 0 && got.freq != s.mixer.sampleRate()) {
        s.mixer.SetSampleRate(got.freq);
        // Library() first takes in any background load, so those clips are converted too.
        s.Library().ConvertTo(got.freq);
    }
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void Audio::Shutdown() {
    auto& s = State();
    CloseDevice();
    s.mixer.StopAll();
    // A load kept for later that never started is never read.
    if (!s.laterFolder.empty()) {
        s.pendingClips = {};
        s.laterFolder.clear();
    }
    s.Library().Clear();
    if (s.mixer.sampleRate() != detail::AudioState::DefaultSampleRate)
        s.mixer.SetSampleRate(detail::AudioState::DefaultSampleRate);
    s.mixer.SetMuted(false);
    s.mixer.SetMasterVolume(1.0f);
    s.muted = false;
    s.listenerVolume = 1.0f;
    s.defaultVolume = 1.0f;
    s.reportedUnknown.clear();
    s.pendingFrames = 0.0;
}

bool Audio::DeviceOpen() { return State().device != 0; }

int Audio::SampleRate() { return State().mixer.sampleRate(); }

void Audio::Update(double seconds) {
    auto& s = State();
    // An infinite step would turn pendingFrames into NaN (infinity minus infinity), and it would
    // stay NaN on later calls.
    if (s.device == 0 && seconds > 0.0 && std::isfinite(seconds)) {
        s.pendingFrames += seconds * s.mixer.sampleRate();
        // Carries the fraction over so that rounding does not slow the clock. At 44100 Hz a step
        // of 0.016 s is 705.6 frames: the first call advances 705 and keeps 0.6, the next has
        // 706.2 and advances 706.
        const double whole = std::floor(s.pendingFrames);
        s.pendingFrames -= whole;
        // A long stall (a debugger, a suspended laptop) ends every effect; no need to count further.
        const double cap = 600.0 * s.mixer.sampleRate();
        // The cap also keeps the conversion to int in range: 600 s at 44100 Hz is 26,460,000
        // frames.
        s.mixer.Advance(int(whole < cap ? whole : cap));
    }
    s.mixer.ReleaseFinished();
}

void Audio::Render(float* out, int frames) {
    BV_ASSERT(State().device == 0, "offline rendering would steal audio from the open device");
    State().mixer.Render(out, frames);
}

}  // namespace engine
