// What a designer waits for after each edit in the level editor: the change written into the
// document, the level judged as the level checker judges it, built again and its walkable
// ground baked. Measured on the largest shipped level, one small move at a time.
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "editor/EditorSession.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/content/Content.h"
#include "game/levels/LevelChecker.h"
#include "engine/storage/Prefs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string LargestLevel() {
    std::string largest;
    std::uintmax_t size = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(BRIMVALE_SOURCE_DIR) + "/assets/levels")) {
        if (e.path().extension() == ".json" && e.file_size() > size) {
            size = e.file_size();
            largest = e.path().string();
        }
    }
    return largest;
}

// What the game now spends once per level when it first places it: the checker's judgement
// (the game's rules and what winning needs) on top of reading the file.
void JudgeTheLargestLevelAsItIsFirstPlaced(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    engine::World world;
    game::content::RegisterGameContent();
    const std::string largest = LargestLevel();
    const bool judge = state.range(0) != 0;
    size_t problems = 0;
    for (auto _ : state) {
        const game::content::LevelLoadResult r = game::content::LoadLevelFile(largest, "level.bench");
        if (judge) problems = game::content::CheckLoadedLevel(r).size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["problems"] = double(problems);
    state.SetLabel(judge ? "read and judged" : "read only");
}
BENCHMARK(JudgeTheLargestLevelAsItIsFirstPlaced)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void EditTheLargestLevel(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    const std::string largest = LargestLevel();
    const std::string data = (std::filesystem::temp_directory_path() / "brimvale-editor-bench").string();
    app::Options o;
    o.headless = true;
    o.seed = 1;
    o.dataDir = data;
    o.edit = largest;
    {
        app::GameHost host(o);
        if (!host.Start()) {
            state.SkipWithError("the editor did not open the level");
            return;
        }
        editor::EditorSession& s = *editor::EditorSession::current();
        s.Select(s.document().Children("").front());
        float step = 0.1f;
        for (auto _ : state) {
            s.MoveSelected(engine::Vec3(step, 0.0f, 0.0f));
            step = -step;
            s.RefreshView(true);
        }
        state.counters["objects"] = double(s.document().AllObjects().size());
        state.counters["problems"] = double(s.problems().size());
        state.SetLabel(std::filesystem::path(largest).filename().string());
    }
    engine::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(EditTheLargestLevel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
