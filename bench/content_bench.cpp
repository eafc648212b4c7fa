// What the game's content costs: reading every level file, placing one level, and building
// the whole gameplay scene (the work of every reload between attempts).
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"
#include "game/content/GameAssembly.h"
#include "game/content/Content.h"
#include "game/content/Scenes.h"
#include "game/levels/LevelLibrary.h"
#include "game/core/StaticChecks.h"

#include <benchmark/benchmark.h>

namespace {

// Each pass parses the folder from scratch into a new library, and freeing that library at the end
// of the pass is timed too.
void ReadEveryLevelFile(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    engine::World world;
    game::content::RegisterGameContent();
    const std::string folder = game::content::LevelsFolder();
    size_t levels = 0;
    for (auto _ : state) {
        game::content::LevelLibrary lib = game::content::LoadLevelFolder(folder);
        // The library dies with its iteration, so the count is copied out here; the counter
        // reports the last pass.
        levels = lib.low.size() + lib.medium.size();
        benchmark::DoNotOptimize(lib);
    }
    state.counters["levels"] = double(levels);
}
BENCHMARK(ReadEveryLevelFile)->Unit(benchmark::kMillisecond);

void PlaceOneLevel(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    engine::World world;
    game::content::RegisterGameContent();
    const auto& lib = game::content::Levels();
    // Calling back() on an empty vector is undefined, so the run ends with an error before the
    // loop starts.
    if (lib.medium.empty()) {
        state.SkipWithError("no medium level loaded");
        return;
    }
    // Looked up once and kept, so the loop times only the object work.
    const engine::TemplateRef level = lib.medium.back().levelTemplate;
    for (auto _ : state) {
        engine::GameObject* root = engine::Instantiate(level, nullptr);
        benchmark::DoNotOptimize(root);
        // Destroying the level inside the loop makes the figure the cost of placing plus removing.
        // It also keeps the world the same size from pass to pass; otherwise each pass would add
        // another level.
        world.DestroyImmediate(root);
    }
}
BENCHMARK(PlaceOneLevel)->Unit(benchmark::kMicrosecond);

// A scene load as the game does it between attempts: the old scene goes, the new one is built,
// the level placed and baked, the menus made and every field wired.
void BuildGameplayScene(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    engine::World world;
    game::GameSystems systems(world, game::GameSystems::Input | game::GameSystems::Ui | game::GameSystems::Physics |
                                         game::GameSystems::Navigation | game::GameSystems::Tweens);
    game::AssembleGame();
    StaticChecks::currentLevel = int(state.range(0));
    StaticChecks::HighestUnlockedLevel = StaticChecks::currentLevel;
    for (auto _ : state) {
        world.LoadScene(game::kGameplayScene);
        benchmark::DoNotOptimize(world.objectCount());
    }
    state.counters["objects"] = double(world.objectCount());
}
BENCHMARK(BuildGameplayScene)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
