// Cost of the object model's frame and of resuming timed sequences.
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

struct Spinner : Behaviour {
    float angle = 0;
    void Update() override { angle += 0.1f; }
};
// Both overrides are empty, so what they add to a frame is the cost of calling them.
struct Mover : Behaviour {
    void FixedUpdate() override {}
    void LateUpdate() override {}
};
// Overrides no callback, which shows what a behaviour costs just by being attached.
struct Idle : Behaviour {};

struct Ticker : Behaviour {
    int ticks = 0;
    // The loop has no exit, so the number of live sequences stays at 10,000 for the whole run.
    Coroutine Loop() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

void BM_FrameThousandObjectsThreeBehaviours(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) {
        auto* go = GameObject::Create("obj");
        go->AddComponent<Spinner>();
        go->AddComponent<Mover>();
        go->AddComponent<Idle>();
    }
    // One untimed frame, so that first-frame work on the new objects stays out of the figure.
    world.Frame(1.0 / 60);
    for (auto _ : state) world.Frame(1.0 / 60);  // one fixed step about every frame
}
BENCHMARK(BM_FrameThousandObjectsThreeBehaviours)->Unit(benchmark::kMicrosecond);

void BM_ResumeTenThousandSequences(benchmark::State& state) {
    World world;
    auto* host = GameObject::Create("host")->AddComponent<Ticker>();
    for (int i = 0; i < 10000; ++i) host->StartCoroutine(host->Loop());
    uint64_t frame = world.frameCount();
    double t = world.time();
    for (auto _ : state) {
        ++frame;
        t += 1.0 / 60;
        // The world's own frame is not run here. The frame number passed is a million ahead of it,
        // so a wait for the next frame is already over.
        world.coroutines().ResumeReady(t, frame + 1000000);
    }
    benchmark::DoNotOptimize(host->ticks);
}
BENCHMARK(BM_ResumeTenThousandSequences)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
