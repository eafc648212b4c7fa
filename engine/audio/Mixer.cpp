/*
 * Sums the playing voices into a stereo buffer and tracks which slot belongs to which id. Start
 * fills a slot and hands out its id; Render zeroes the buffer, has StepVoices add the voices and
 * move them on, then bends the sum with SoftClip. Advance takes the same StepVoices path without a
 * buffer, so clips end after the same number of frames. StepVoices only marks a finished voice as
 * not playing; its clip stays until another call, such as ReleaseFinished, lets go of it.
 */
#include "engine/audio/Mixer.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// A NaN would pass through clamp unchanged and spoil the whole mix, so any non-finite volume,
// infinity included, becomes 0.
float ClampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate) {
    BV_ASSERT(sampleRate > 0, "the mixer needs a positive sample rate");
}

void Mixer::SetSampleRate(int sampleRate) {
    BV_ASSERT(sampleRate > 0, "the mixer needs a positive sample rate");
    std::lock_guard lock(mutex_);
    // Also resets the ids, so handles from before the change match no voice.
    for (Voice& v : voices_) v = Voice{};
    sampleRate_ = sampleRate;
}

VoiceId Mixer::Start(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip || clip->frameCount() == 0) return 0;
    BV_ASSERT(clip->sampleRate == sampleRate_, "clips are converted to the mixer's rate when they are loaded");
    BV_ASSERT(clip->channels == 1 || clip->channels == 2, "the mixer plays mono or stereo clips");
    std::lock_guard lock(mutex_);
    Voice* slot = nullptr;
    for (Voice& v : voices_) {
        if (!v.playing) {
            slot = &v;
            break;
        }
        // Ids only grow, so the smallest belongs to the voice started first.
        if (slot == nullptr || v.id < slot->id) slot = &v;  // the oldest, if none is free
    }
    slot->clip = std::move(clip);  // releases the slot's previous clip here, on the main thread
    slot->frame = 0;
    slot->volume = ClampVolume(volume);
    slot->id = nextId_++;
    slot->playing = true;
    return slot->id;
}

void Mixer::Stop(VoiceId id) {
    // Slots not yet used carry id 0, so 0 must not reach the search.
    if (id == 0) return;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.id == id) {
            v.playing = false;
            v.clip.reset();
        }
    }
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        v.playing = false;
        v.clip.reset();
    }
}

bool Mixer::IsPlaying(VoiceId id) const {
    if (id == 0) return false;
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_) {
        // A stolen slot carries a new id, so the old one finds nothing and counts as ended.
        if (v.id == id) return v.playing;
    }
    return false;
}

int Mixer::activeVoiceCount() const {
    std::lock_guard lock(mutex_);
    return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; }));
}

void Mixer::SetMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
}

bool Mixer::muted() const {
    std::lock_guard lock(mutex_);
    return muted_;
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = ClampVolume(volume);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

void Mixer::ReleaseFinished() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (!v.playing && v.clip) v.clip.reset();
    }
}

float Mixer::SoftClip(float x) {
    const float a = std::fabs(x);
    if (a <= SoftClipKnee) return x;
    // tanh leaves the knee with slope 1 and never reaches full scale.
    constexpr float room = 1.0f - SoftClipKnee;
    // With the knee at 0.9, room is 0.1: an input of 1.0 gives 0.9 + 0.1 * tanh(1), about 0.976.
    const float bent = SoftClipKnee + room * std::tanh((a - SoftClipKnee) / room);
    return x < 0 ? -bent : bent;
}

// The caller must hold mutex_; it is not recursive, so it is not locked again here.
void Mixer::StepVoices(float* out, int frames) {
    const float gain = muted_ ? 0.0f : masterVolume_;
    for (Voice& v : voices_) {
        if (!v.playing) continue;
        const AudioClip& clip = *v.clip;
        const size_t total = clip.frameCount();
        // The frames left in the clip cap the step: at frame 800 of 1,000, a request for 512 mixes
        // 200 and the voice ends.
        const size_t n = std::min(size_t(frames), total - std::min(v.frame, total));
        const float g = v.volume * gain;
        if (out != nullptr && g > 0.0f) {
            const float* src = clip.samples.data() + v.frame * size_t(clip.channels);
            if (clip.channels == 1) {
                for (size_t i = 0; i < n; ++i) {
                    const float s = src[i] * g;
                    out[2 * i] += s;
                    out[2 * i + 1] += s;
                }
            } else {
                for (size_t i = 0; i < 2 * n; ++i) out[i] += src[i] * g;
            }
        }
        v.frame += n;
        if (v.frame >= total) v.playing = false;  // the clip reference stays until the main thread drops it
    }
}

void Mixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    std::memset(out, 0, sizeof(float) * size_t(frames) * OutputChannels);
    {
        std::lock_guard lock(mutex_);
        StepVoices(out, frames);
    }
    // Runs after the lock is released, since it touches only the caller's buffer.
    for (size_t i = 0, n = size_t(frames) * OutputChannels; i < n; ++i) out[i] = SoftClip(out[i]);
}

void Mixer::Advance(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    StepVoices(nullptr, frames);
}

}  // namespace engine
