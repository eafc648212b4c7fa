// The mixer's cost per device buffer (what the audio thread spends), a play request's cost on
// the main thread, and loading the game's sound folder at start-up.
#include "engine/audio/Audio.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Sfx.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {
std::shared_ptr<const AudioClip> Tone(int channels, int seconds) {
    AudioClip c;
    c.name = "tone";
    c.channels = channels;
    c.samples.resize(size_t(44100 * seconds * channels));
    for (size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = 0.3f * std::sin(float(i) * 0.05f);
    return std::make_shared<const AudioClip>(std::move(c));
}

// A 512-frame buffer (the device's) with `voices` mono voices playing.
void BM_MixerRender512(benchmark::State& state) {
    Mixer m;
    auto clip = Tone(1, 30);
    std::vector<float> out(512 * Mixer::OutputChannels);
    int buffers = 0;
    for (auto _ : state) {
        // Restart well before the 30 s clips run out, so every buffer mixes all the voices.
        if (buffers++ % 2000 == 0) {
            m.StopAll();
            for (int i = 0; i < state.range(0); ++i) m.Start(clip, 0.5f);
        }
        m.Render(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_MixerRender512)->Arg(0)->Arg(1)->Arg(8)->Arg(Mixer::VoiceCount);

void BM_SfxPlay(benchmark::State& state) {
    Debug::SetEcho(false);
    Audio::Shutdown();
    AudioClip c = *Tone(1, 1);
    c.name = "coin_collect_normal";
    Sfx::AddClip(c);
    for (auto _ : state) benchmark::DoNotOptimize(Sfx::Play("coin_collect_normal", 0.3f));
    Audio::Shutdown();
}
BENCHMARK(BM_SfxPlay);

void BM_LoadGameSounds(benchmark::State& state) {
    Debug::SetEcho(false);
    const std::string folder = std::string(BRIMVALE_SOURCE_DIR) + "/assets/sounds";
    for (auto _ : state) {
        ClipLibrary library;
        auto report = library.LoadFolder(folder, int(state.range(0)));
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(BM_LoadGameSounds)->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
