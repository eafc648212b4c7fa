// Reading a level file as it grows: the cost must grow with the file, not with its square
// (every problem and every object looks its line and column up in a table built once).
// Each case reads a generated level of N objects, one per line, with a bad tag on every
// tenth so that positions are looked up as a broken file would need them.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/content/Content.h"
#include "game/levels/LevelLibrary.h"
#include "game/levels/LevelLoader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string GeneratedLevel(int objects) {
    std::string text = "{ \"format\": 1, \"children\": [\n";
    for (int i = 0; i < objects; ++i) {
        text += "  { \"name\": \"Crate" + std::to_string(i) + "\", \"position\": [" + std::to_string(i % 7) + ", 0.5, " +
                std::to_string(i / 7) + "], \"tag\": \"" + (i % 10 == 0 ? "nope" : "obstacle") +
                "\", \"components\": [ { \"type\": \"BoxCollider\", \"size\": [1, 1, 1] } ] },\n";
    }
    text += "  { \"name\": \"Level_End_Mini_Game_Parent\" } ] }\n";
    return text;
}

void ReadGeneratedLevel(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    engine::World world;
    game::content::RegisterGameContent();
    const std::string text = GeneratedLevel(int(state.range(0)));
    size_t problems = 0;
    for (auto _ : state) {
        game::content::LevelLoadResult r = game::content::LoadLevelText(text, "generated.json", "level.generated");
        problems = r.problems.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["bytes"] = double(text.size());
    state.counters["problems"] = double(problems);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
// Listing the levels folder as start-up does, with the shipped levels and N more files beside
// them: listing reads no file, so what grows with N is the listing alone.
void ListLevelFolder(benchmark::State& state) {
    namespace fs = std::filesystem;
    engine::Debug::SetEcho(false);
    const fs::path folder = fs::temp_directory_path() / ("bench_levels_" + std::to_string(state.range(0)));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(game::content::LevelsFolder())) fs::copy(e.path(), folder / e.path().filename());
    for (int i = 0; i < int(state.range(0)); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "medium_%05d.json", 1000 + i);
        std::ofstream(folder / name) << "{}\n";
    }
    game::content::SetLevelsFolder(folder.string());
    size_t levels = 0;
    for (auto _ : state) {
        game::content::ReloadLevels();
        levels = game::content::Levels().medium.size();
        benchmark::DoNotOptimize(levels);
    }
    game::content::SetLevelsFolder("");
    game::content::ReloadLevels();
    fs::remove_all(folder);
    state.counters["mediumLevels"] = double(levels);
}

BENCHMARK(ListLevelFolder)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadGeneratedLevel)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
