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

#include <chrono>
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
// Listing the levels folder with the shipped levels and N more files beside them: listing
// reads no file, so what grows with N is the listing alone. `kept` 1 lists as a launch does
// after the first: on the start-up worker, from the listing the launch before kept.
void ListLevelFolder(benchmark::State& state) {
    namespace fs = std::filesystem;
    engine::Debug::SetEcho(false);
    const bool kept = state.range(1) != 0;
    const fs::path folder = fs::temp_directory_path() / ("bench_levels_" + std::to_string(state.range(0)));
    const fs::path cache = fs::temp_directory_path() / ("bench_levels_cache_" + std::to_string(state.range(0)));
    fs::remove_all(folder);
    fs::remove_all(cache);
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(game::content::LevelsFolder())) fs::copy(e.path(), folder / e.path().filename());
    for (int i = 0; i < int(state.range(0)); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "medium_%05d.json", 1000 + i);
        std::ofstream(folder / name) << "{}\n";
    }
    // A folder that has not changed for an hour, as the game's own levels have not.
    fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1));
    game::content::SetLevelsFolder(folder.string());
    size_t levels = 0;
    for (auto _ : state) {
        game::content::ReloadLevels();
        if (kept) game::content::ListLevelsInBackground(cache.string());
        levels = game::content::Levels().medium.size();
        benchmark::DoNotOptimize(levels);
    }
    game::content::SetLevelsFolder("");
    game::content::ReloadLevels();
    fs::remove_all(folder);
    fs::remove_all(cache);
    state.counters["mediumLevels"] = double(levels);
}

BENCHMARK(ListLevelFolder)->ArgNames({"files", "kept"})->Args({0, 0})->Args({5000, 0})->Args({0, 1})->Args({5000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(ReadGeneratedLevel)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
