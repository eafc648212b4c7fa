// The tweens of a busy level advanced for one frame: 5,000 tweens on 2,500 objects, every
// kind of operation, ease and loop the game's decorations use. The whole animation stage
// (these plus 200 animated characters) is measured in animation_stage_bench.cpp.
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

constexpr int kTweens = 5000;

// A level's worth of decorations: spinners, bobbers, punchers, two tweens an object.
void MakeTweens() {
    for (int i = 0; i < kTweens / 2; ++i) {
        GameObject* go = GameObject::Create("prop");
        go->transform()->SetPosition(Vec3(float(i % 50), 0.0f, float(i / 50)));
        switch (i % 4) {
        case 0:
            Tween::RotateBy(go, {.amount = {0, 0, 360}, .time = 500, .loop = Loop::Loop});
            Tween::MoveTo(go, {.axis = Tween::Axis::Y, .value = 1, .time = 0.8f, .ease = Ease::OutExpo, .loop = Loop::PingPong});
            break;
        case 1:
            Tween::PunchPosition(go, {.amount = {0, 0.4f, 0}, .time = 1, .ease = Ease::OutBack, .loop = Loop::PingPong});
            Tween::RotateBy(go, {.amount = {0, 0.9f, 0}, .time = 1, .ease = Ease::InOutBack, .loop = Loop::PingPong});
            break;
        case 2:
            Tween::PunchScale(go, {.amount = {2, 0, 2}, .time = 1, .loop = Loop::PingPong});
            Tween::RotateBy(go, {.amount = {1, 0, 0}, .time = 5, .ease = Ease::InOutBack, .loop = Loop::PingPong});
            break;
        default:
            Tween::MoveTo(go, {.axis = Tween::Axis::X, .value = 0.6f, .time = 2, .loop = Loop::PingPong});
            Tween::ShakePosition(go, {.amount = {0.1f, 0.1f, 0}, .time = 3, .loop = Loop::Loop});
            break;
        }
    }
}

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
