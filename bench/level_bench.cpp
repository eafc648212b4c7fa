// The cost of playing a level, headless (no renderer), with every other engine system of the
// app running:
//   - BM_BusiestLevelFrame: one 60 Hz frame of the busiest level (the one with the most
//     objects), mid-play: the father walking (the bot taps between frames, outside the timed
//     part), coins spinning, red gates swinging, the camera following. Goal: under 1 ms.
//   - BM_LevelReload: the gameplay scene's reload for a level: the scene's set-up, placing
//     the level's template, recolouring and the navigation bake. Goal: under 100 ms.
//   - BM_LevelBake: the bake alone, for the same levels.
// Read the medians.
#include "engine/input/Input.h"
#include "game/bot/AutoplayRunner.h"
#include "game/levels/LevelLibrary.h"
#include "game/navigation/RuntimeNavmeshBaker.h"

#include "HeadlessGame.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using benchsupport::HeadlessGame;
using benchsupport::kDt;

// The level with the most objects in play: every template placed once, its scene counted.
int BusiestLevel(HeadlessGame& g) {
    static int best = 0;
    if (best) return best;
    const game::content::LevelLibrary& lib = game::content::Levels();
    const int low = int(lib.low.size()), medium = int(lib.medium.size());
    size_t most = 0;
    for (int i = 0; i < low + medium; ++i) {
        // Low entry i is level i + 1; medium entry k is first played at the level n after
        // the low band with (n - 1) mod M = k.
        const int k = i - low;
        const int n = i < low ? i + 1 : low + 1 + ((k - low) % medium + medium) % medium;
        g.Load(n);
        if (g.world.objectCount() > most) {
            most = g.world.objectCount();
            best = n;
        }
    }
    return best ? best : 1;
}

std::unique_ptr<HeadlessGame>& Game() {
    static std::unique_ptr<HeadlessGame> g;
    if (!g) g = std::make_unique<HeadlessGame>();
    return g;
}

void BM_BusiestLevelFrame(benchmark::State& state) {
    HeadlessGame& g = *Game();
    const int level = BusiestLevel(g);
    auto start = [&] {
        g.Load(level);
        game::bot::AutoplayRunner bot;
        // Through the menu and the second of loading, into play.
        for (int i = 0; i < 240 && !StaticChecks::canManualControl; ++i) {
            bot.Step();
            g.world.Frame(kDt);
        }
        return bot;
    };
    game::bot::AutoplayRunner bot = start();
    for (auto _ : state) {
        state.PauseTiming();
        if (!StaticChecks::canManualControl) bot = start();  // finished or lost: play it again
        bot.Step();
        state.ResumeTiming();
        g.world.Frame(kDt);
    }
    state.SetLabel("level " + std::to_string(level) + ", " + std::to_string(g.world.objectCount()) + " objects");
}
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(5);

void BM_LevelReload(benchmark::State& state) {
    HeadlessGame& g = *Game();
    const int level = state.range(0) == 0 ? 1 : BusiestLevel(g);
    for (auto _ : state) g.Load(level);
    state.SetLabel("level " + std::to_string(level));
}
BENCHMARK(BM_LevelReload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

void BM_LevelBake(benchmark::State& state) {
    HeadlessGame& g = *Game();
    const int level = state.range(0) == 0 ? 1 : BusiestLevel(g);
    g.Load(level);
    RuntimeNavmeshBaker* baker = RuntimeNavmeshBaker::_instance();
    for (auto _ : state) {
        if (baker) baker->BakeNavmeshSurfaceFunc();
    }
    state.SetLabel("level " + std::to_string(level));
}
BENCHMARK(BM_LevelBake)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The game goes before the registries and shared assets it uses.
    Game().reset();
    return 0;
}
