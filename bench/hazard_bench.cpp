// The cost of a frame among every hazard at once, headless (no renderer), with every other
// engine system of the app running: BM_HazardLevelFrame plays the fixture level
// tests/fixtures/hazards/busiest (four patrolling guards, three shooters, a melee enemy, a
// sweeping wall, pacing and dancing crowds, six path movers and the boss) with the bot
// tapping and firing between frames (outside the timed part), and times one 60 Hz frame.
// Goal: under 1 ms. Read the median.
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

std::unique_ptr<HeadlessGame>& Game() {
    static std::unique_ptr<HeadlessGame> g;
    if (!g) {
        game::content::SetLevelsFolder(std::string(BRIMVALE_SOURCE_DIR) + "/tests/fixtures/hazards/busiest/levels");
        game::content::ReloadLevels();
        g = std::make_unique<HeadlessGame>();
    }
    return g;
}

void BM_HazardLevelFrame(benchmark::State& state) {
    HeadlessGame& g = *Game();
    game::bot::AutoplayRunner bot;
    auto start = [&] {
        bot.ReleaseFire();
        g.Load(1);
        bot = game::bot::AutoplayRunner();
        for (int i = 0; i < 240 && !StaticChecks::canManualControl; ++i) {
            bot.Step();
            g.world.Frame(kDt);
        }
    };
    start();
    for (auto _ : state) {
        state.PauseTiming();
        if (!StaticChecks::canManualControl) start();  // finished or lost: play it again
        bot.Step();
        state.ResumeTiming();
        g.world.Frame(kDt);
    }
    state.SetLabel(std::to_string(g.world.objectCount()) + " objects");
}
BENCHMARK(BM_HazardLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(5);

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
