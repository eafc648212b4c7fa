// The sound-effects mixer: a fixed pool of voices summed into interleaved stereo floats.
//
// Threads: Start/Stop/StopAll/SetMuted/SetMasterVolume/ReleaseFinished are called by the main
// thread; Render/Advance by the device's audio thread (or by a test, offline). One mutex,
// held only while voices are touched, guards the pool. Render never allocates and never
// frees: a finished voice keeps its clip reference until the main thread's ReleaseFinished
// (or the next Start on that slot) drops it, so the last reference to a clip can never go
// away on the audio thread.
#pragma once

#include "engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

namespace engine {

using VoiceId = uint64_t;  // 0 means "no voice"

class Mixer {
public:
    static constexpr int VoiceCount = 32;
    static constexpr int OutputChannels = 2;
    // Above this level the sum is bent smoothly toward full scale instead of clipping hard.
    static constexpr float SoftClipKnee = 0.9f;

    explicit Mixer(int sampleRate = 44100);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sampleRate() const { return sampleRate_; }
    // Stops every voice; clips must then be at the new rate.
    void SetSampleRate(int sampleRate);

    // Plays `clip` once from its start at `volume` (clamped to [0, 1]). When every voice is
    // busy the oldest one is stolen. Returns 0 for a missing or empty clip.
    VoiceId Start(std::shared_ptr<const AudioClip> clip, float volume);
    void Stop(VoiceId id);
    void StopAll();
    bool IsPlaying(VoiceId id) const;
    int activeVoiceCount() const;

    // Muted or not, voices keep playing (silently) so that unmuting mid-clip resumes in time.
    void SetMuted(bool muted);
    bool muted() const;
    void SetMasterVolume(float volume);  // the listener's gain, clamped to [0, 1]
    float masterVolume() const;

    // Drops the clip references held by voices that have finished.
    void ReleaseFinished();

    // Mixes the next `frames` frames into `out` (frames * OutputChannels floats, overwritten).
    void Render(float* out, int frames);
    // Moves every voice on by `frames` without producing sound: playback time passes with no
    // device (headless), so voices still end when they would have.
    void Advance(int frames);

    static float SoftClip(float x);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        size_t frame = 0;
        float volume = 0.0f;
        VoiceId id = 0;
        bool playing = false;
    };

    void StepVoices(float* out, int frames);

    mutable std::mutex mutex_;
    std::array<Voice, VoiceCount> voices_;
    VoiceId nextId_ = 1;
    int sampleRate_;
    bool muted_ = false;
    float masterVolume_ = 1.0f;
};

}  // namespace engine
