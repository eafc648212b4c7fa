// The cost of a frame of the result screen, headless (no renderer), with and without a pop-up
// message over it: the message box looks for a place free of buttons every frame it shows
// (a layout and a pass over the buttons on screen). Arg 0: no message; 1: "Ad Failed" shown.
// Read the medians; the difference is the box's own work.
#include "HeadlessGame.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using benchsupport::HeadlessGame;
using benchsupport::kDt;

void BM_ResultScreenFrame(benchmark::State& state) {
    static std::unique_ptr<HeadlessGame> g = std::make_unique<HeadlessGame>();
    g->Load(2);
    StaticChecks::HighestUnlockedLevel = 3;
    for (int i = 0; i < 150; ++i) g->world.Frame(kDt);
    GameplayManager* gm = GameplayManager::_instance();
    gm->collectedCoins = 12;
    gm->GameoverCallFunc();
    for (int i = 0; i < 60; ++i) g->world.Frame(kDt);
    const bool message = state.range(0) == 1;
    int frame = 0;
    for (auto _ : state) {
        // The box closes itself after five seconds: show it again before that.
        if (message && frame++ % 200 == 0) gm->PopUpMsgParentEnableFunc("adFail");
        g->world.Frame(kDt);
    }
    state.SetLabel(message ? "with a message" : "no message");
}
BENCHMARK(BM_ResultScreenFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
