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
#include "game/content/rigs/Rigs.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

constexpr int kTweens = 5000;
constexpr int kAnimators = 200;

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
