// The tweens of a busy level advanced for one frame: 5,000 tweens on 2,500 objects, every
// kind of operation, ease and loop the game's decorations use. The whole animation stage
// (these plus 200 animated characters) is measured in animation_stage_bench.cpp.
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

#include "bench/TweenScenario.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

using bench::kTweens;
using bench::MakeTweens;

void BM_Tweens5000OneFrame(benchmark::State& state) {
    World world;
    TweenSystem tweens;
    MakeTweens();
    for (auto _ : state) tweens.Advance(1.0f / 60.0f, 1.0f / 60.0f);
    state.counters["tweens"] = double(tweens.liveCount());
}
BENCHMARK(BM_Tweens5000OneFrame)->Unit(benchmark::kMicrosecond);

// Starting them: what a level's set-up pays.
void BM_Start5000Tweens(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        TweenSystem tweens;
        MakeTweens();
        tweens.Advance(1.0f / 60.0f, 1.0f / 60.0f);
        state.PauseTiming();
        for (GameObject* go : std::vector<GameObject*>(world.objects())) DestroyImmediate(go);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Start5000Tweens)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
