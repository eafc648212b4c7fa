/*
 * Drives Mixer directly, without an audio device: start clips, render a block, compare the samples
 * with values worked out by hand. Flat clips turn gain into a constant level, while ramps give
 * each frame its own value and so reveal the playback position. Output is interleaved stereo, with
 * frame f at 2f and 2f + 1. Voices move only through Render or Advance, so results are repeatable
 * except in the last test, which renders on a second thread while voices are started and stopped.
 */
#include "AudioTestClips.h"
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace engine;
using audiotest::Flat;
using audiotest::Shared;

namespace {
std::vector<float> Render(Mixer& m, int frames) {
    // Filled with -9, a level the mixer cannot produce, so a sample that Render leaves unwritten
    // shows up as a wrong value.
    std::vector<float> out(size_t(frames) * Mixer::OutputChannels, -9.0f);
    m.Render(out.data(), frames);
    return out;
}
float Peak(const std::vector<float>& v) {
    float p = 0;
    for (float s : v) p = std::max(p, std::fabs(s));
    return p;
}
}  // namespace

TEST(Mixer, SilenceWithNoVoicesOverwritesTheBuffer) {
    Mixer m;
    for (float s : Render(m, 64)) EXPECT_EQ(s, 0.0f);
}

TEST(Mixer, GainsMultiply) {
    struct Case {
        const char* name;
        int plays;
        float volume;
        float master;
        bool muted;
        float expected;  // per sample, both channels
    };
    // Each row works out as plays * 0.2 * volume * master, with the volume first clamped to 0..1;
    // "both" is 2 * 0.2 * 0.5 * 0.5 = 0.1. No sum exceeds 0.4, where SoftClip leaves samples
    // unchanged.
    const Case cases[] = {
        {"one voice", 1, 1.0f, 1.0f, false, 0.2f},
        {"two voices in one frame add", 2, 1.0f, 1.0f, false, 0.4f},
        {"voice volume", 1, 0.3f, 1.0f, false, 0.06f},
        {"listener volume", 1, 1.0f, 0.5f, false, 0.1f},
        {"both", 2, 0.5f, 0.5f, false, 0.1f},
        {"muted", 2, 1.0f, 1.0f, true, 0.0f},
        {"listener at zero", 1, 1.0f, 0.0f, false, 0.0f},
        {"volume above one is clamped", 1, 4.0f, 1.0f, false, 0.2f},
        {"negative volume is silence", 1, -1.0f, 1.0f, false, 0.0f},
        {"NaN volume is silence", 1, std::nanf(""), 1.0f, false, 0.0f},
    };
    auto clip = Shared(Flat("flat", 0.2f, 1000));
    for (const Case& c : cases) {
        Mixer m;
        m.SetMasterVolume(c.master);
        m.SetMuted(c.muted);
        // Id 0 means that nothing started. Muted and zero-volume plays must still get a voice.
        for (int i = 0; i < c.plays; ++i) EXPECT_NE(m.Start(clip, c.volume), 0u) << c.name;
        const auto out = Render(m, 256);
        for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], c.expected, 1e-6) << c.name << " at " << i;
    }
}

TEST(Mixer, VoiceEndsAtTheClipsEndAndLeavesSilence) {
    Mixer m;
    const VoiceId id = m.Start(Shared(Flat("short", 0.25f, 100)), 1.0f);
    EXPECT_TRUE(m.IsPlaying(id));
    // The block outlasts the clip by 60 frames, so the voice ends in the middle of a render.
    const auto out = Render(m, 160);
    for (int f = 0; f < 160; ++f) {
        const float expect = f < 100 ? 0.25f : 0.0f;
        ASSERT_FLOAT_EQ(out[2 * f], expect) << f;
        ASSERT_FLOAT_EQ(out[2 * f + 1], expect) << f;
    }
    EXPECT_FALSE(m.IsPlaying(id));
    EXPECT_EQ(m.activeVoiceCount(), 0);
}

TEST(Mixer, ClipsContinueAcrossRenderCalls) {
    Mixer m;
    AudioClip ramp = Flat("ramp", 0, 300);
    for (size_t i = 0; i < 300; ++i) ramp.samples[i] = float(i) / 1000.0f;
    m.Start(Shared(ramp), 1.0f);
    std::vector<float> joined;
    // The joins fall after frames 64, 65 and 165, and the clip runs out inside the last block. A
    // frame skipped or repeated at a join would shift the ramp from there on.
    for (int block : {64, 1, 100, 200}) {
        const auto out = Render(m, block);
        joined.insert(joined.end(), out.begin(), out.end());
    }
    for (size_t f = 0; f < 300; ++f) ASSERT_FLOAT_EQ(joined[2 * f], float(f) / 1000.0f) << f;
}

TEST(Mixer, StereoClipKeepsItsChannels) {
    Mixer m;
    AudioClip c = Flat("stereo", 0, 10, 2);
    // Different sizes and signs on the two sides, so swapped or blended channels cannot pass.
    for (size_t f = 0; f < 10; ++f) c.samples[2 * f] = 0.1f, c.samples[2 * f + 1] = -0.3f;
    m.Start(Shared(c), 0.5f);
    const auto out = Render(m, 10);
    for (size_t f = 0; f < 10; ++f) {
        EXPECT_FLOAT_EQ(out[2 * f], 0.05f);
        EXPECT_FLOAT_EQ(out[2 * f + 1], -0.15f);
    }
}

TEST(Mixer, MutedVoicesKeepTimeSoUnmutingResumesInPlace) {
    Mixer m;
    AudioClip ramp = Flat("ramp", 0, 200);
    for (size_t i = 0; i < 200; ++i) ramp.samples[i] = float(i) / 1000.0f;
    m.SetMuted(true);
    m.Start(Shared(ramp), 1.0f);
    for (float s : Render(m, 50)) ASSERT_EQ(s, 0.0f);
    m.SetMuted(false);
    // The 50 muted frames used up ramp values 0 to 49, so the first audible frame is number 50.
    EXPECT_FLOAT_EQ(Render(m, 1)[0], 50 / 1000.0f);
}

TEST(Mixer, AdvanceMovesVoicesWithoutSound) {
    Mixer m;
    const VoiceId id = m.Start(Shared(Flat("c", 0.5f, 1000)), 1.0f);
    // Leaves exactly one of the 1000 frames. The render below plays it, then runs out on its
    // second frame and ends the voice.
    m.Advance(999);
    EXPECT_TRUE(m.IsPlaying(id));
    EXPECT_FLOAT_EQ(Render(m, 2)[0], 0.5f);
    EXPECT_FALSE(m.IsPlaying(id));
}

TEST(Mixer, FullPoolStealsTheOldestVoice) {
    Mixer m;
    auto clip = Shared(Flat("c", 0.01f, 10000));
    std::vector<VoiceId> ids;
    for (int i = 0; i < Mixer::VoiceCount; ++i) ids.push_back(m.Start(clip, 1.0f));
    EXPECT_EQ(m.activeVoiceCount(), Mixer::VoiceCount);
    // Moves all voices by the same amount, so their positions are equal and only the order of
    // starting tells which is oldest.
    m.Advance(10);
    const VoiceId extra = m.Start(clip, 1.0f);
    EXPECT_EQ(m.activeVoiceCount(), Mixer::VoiceCount);
    EXPECT_FALSE(m.IsPlaying(ids[0])) << "the oldest is stolen";
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_TRUE(m.IsPlaying(ids[i])) << i;
    EXPECT_TRUE(m.IsPlaying(extra));
    // A freed voice is reused before anything else is stolen.
    m.Stop(ids[5]);
    m.Start(clip, 1.0f);
    // With ids[0] gone, ids[1] is the oldest voice and would be the one stolen if the slot freed
    // by Stop were overlooked.
    EXPECT_TRUE(m.IsPlaying(ids[1]));
}

TEST(Mixer, StopAndStopAll) {
    Mixer m;
    auto clip = Shared(Flat("c", 0.1f, 1000));
    const VoiceId a = m.Start(clip, 1.0f);
    const VoiceId b = m.Start(clip, 1.0f);
    m.Stop(a);
    EXPECT_FALSE(m.IsPlaying(a));
    EXPECT_TRUE(m.IsPlaying(b));
    EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.1f);
    m.StopAll();
    EXPECT_EQ(m.activeVoiceCount(), 0);
    EXPECT_EQ(Render(m, 1)[0], 0.0f);
    m.Stop(0);  // the empty handle is harmless
}

TEST(Mixer, EmptyOrMissingClipStartsNothing) {
    Mixer m;
    EXPECT_EQ(m.Start(nullptr, 1.0f), 0u);
    EXPECT_EQ(m.Start(Shared(Flat("empty", 0.1f, 0)), 1.0f), 0u);
    EXPECT_EQ(m.activeVoiceCount(), 0);
}

TEST(Mixer, FinishedVoicesLetGoOfTheirClipOnTheMainThread) {
    Mixer m;
    auto clip = Shared(Flat("c", 0.1f, 10));
    m.Start(clip, 1.0f);
    Render(m, 20);
    // One reference is the test's and one is still held by the ended voice. Dropping the last
    // reference can free memory, which is too slow and unpredictable for an audio callback, so
    // ReleaseFinished does it on the caller's thread.
    EXPECT_EQ(clip.use_count(), 2) << "the audio thread never drops a reference";
    m.ReleaseFinished();
    EXPECT_EQ(clip.use_count(), 1);
}

TEST(Mixer, SoftClipIsTransparentBelowTheKneeAndBoundedAbove) {
    EXPECT_EQ(Mixer::SoftClip(0.5f), 0.5f);
    EXPECT_EQ(Mixer::SoftClip(-Mixer::SoftClipKnee), -Mixer::SoftClipKnee);
    float previous = Mixer::SoftClip(Mixer::SoftClipKnee);
    // Steps grow by 5 percent, which puts the points densely near the knee and sparsely towards
    // 40.
    for (float x = Mixer::SoftClipKnee + 0.01f; x < 40.0f; x *= 1.05f) {
        const float y = Mixer::SoftClip(x);
        // The small allowance is for the flat top of the curve, where neighbouring results may
        // round to the same float.
        EXPECT_GT(y, previous - 1e-7f) << x;
        EXPECT_LE(y, 1.0f) << x;
        EXPECT_FLOAT_EQ(Mixer::SoftClip(-x), -y);
        previous = y;
    }
    // Continuous at the knee.
    EXPECT_NEAR(Mixer::SoftClip(Mixer::SoftClipKnee + 1e-4f), Mixer::SoftClipKnee + 1e-4f, 1e-6);

    Mixer m;
    auto loud = Shared(Flat("loud", 0.9f, 100));
    // The raw sum is 0.9 * VoiceCount, far above full scale, so the output must be squeezed close
    // to 1 without passing it.
    for (int i = 0; i < Mixer::VoiceCount; ++i) m.Start(loud, 1.0f);
    const auto out = Render(m, 100);
    EXPECT_LE(Peak(out), 1.0f);
    EXPECT_GT(Peak(out), 0.99f);
}

TEST(Mixer, RenderOnAnotherThreadWhileTheMainThreadPlays) {
    Mixer m;
    auto clip = Shared(Flat("c", 0.01f, 300));
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> buffer(2 * 128);
        while (!done.load()) {
            m.Render(buffer.data(), 128);
            // Only the bound is checked, since the number of voices in a block depends on thread
            // timing.
            for (float s : buffer) ASSERT_LE(std::fabs(s), 1.0f);
            blocks.fetch_add(1);
        }
    });
    for (int i = 0; i < 3000; ++i) {
        const VoiceId id = m.Start(clip, 0.5f);
        // The divisors 7, 3 and 11 share no factor, so the calls meet in every combination over
        // 231 rounds.
        if (i % 7 == 0) m.Stop(id);
        if (i % 3 == 0) m.ReleaseFinished();
        m.SetMuted(i % 11 == 0);
    }
    while (blocks.load() < 10) std::this_thread::yield();
    // The thread must be joined before StopAll and the count check, so that no render is still
    // running. Destroying a joinable std::thread would also end the program.
    done = true;
    audio.join();
    m.StopAll();
    EXPECT_EQ(clip.use_count(), 1);
}
