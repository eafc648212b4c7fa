// One frame of the animation stage: 5,000 tweens and 200 animated characters (every kind of
// rig the game has, half of them changing state now and then). Goal: under 1 ms together.
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ProceduralClips.h"
#include "engine/animation/Rig.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "game/look/Rigs.h"

#include "bench/TweenScenario.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

using bench::kTweens;
using bench::MakeTweens;
constexpr int kAnimators = 200;

// The crowd: characters of every kind, half of them changing state now and then so that
// crossfades are part of the cost.
std::vector<Animator*> MakeAnimators() {
    game::rigs::RegisterRigTemplates();
    const char* kinds[] = {"rig.father", "rig.kid.0", "rig.guard", "rig.crowd", "rig.kid.2", "rig.meleeEnemy"};
    std::vector<Animator*> out;
    for (int i = 0; i < kAnimators; ++i) {
        GameObject* go = Instantiate(Templates::Get(kinds[i % 6]), Vec3(float(i % 20), 0, float(i / 20)), QuatIdentity());
        Animator* a = go->GetComponent<Animator>();
        out.push_back(a);
    }
    return out;
}

void Toggle(std::vector<Animator*>& animators, int frame) {
    for (size_t i = 0; i < animators.size(); i += 2) {
        Animator* a = animators[i];
        bool on = ((frame + int(i)) / 40) % 2 == 0;
        for (const char* p : {"walking", "aim", "walk", "left"}) {
            if (a->HasParameter(p)) a->SetBool(p, on);
        }
    }
}

void BM_TweensAndAnimatorsOneFrame(benchmark::State& state) {
    World world;
    TweenSystem tweens;
    MakeTweens();
    auto animators = MakeAnimators();
    int frame = 0;
    for (auto _ : state) {
        Toggle(animators, frame++);
        AnimationSystem::UpdateAll(1.0f / 60.0f);
        tweens.Advance(1.0f / 60.0f, 1.0f / 60.0f);
    }
    state.counters["tweens"] = double(tweens.liveCount());
    state.counters["animators"] = double(Animator::Enabled().size());
}
BENCHMARK(BM_TweensAndAnimatorsOneFrame)->Unit(benchmark::kMicrosecond);

void BM_Animators200(benchmark::State& state) {
    World world;
    auto animators = MakeAnimators();
    int frame = 0;
    for (auto _ : state) {
        Toggle(animators, frame++);
        AnimationSystem::UpdateAll(1.0f / 60.0f);
    }
}
BENCHMARK(BM_Animators200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
