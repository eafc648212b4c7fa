// What a designer waits for after each edit in the level editor: the change written into the
// document, the level judged as the level checker judges it, built again and its walkable
// ground baked. Measured on the largest shipped level, one small move at a time.
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "editor/EditorSession.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void EditTheLargestLevel(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    const std::string folder = std::string(BRIMVALE_SOURCE_DIR) + "/assets/levels";
    std::string largest;
    std::uintmax_t size = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.path().extension() == ".json" && e.file_size() > size) {
            size = e.file_size();
            largest = e.path().string();
        }
    }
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
        std::string error;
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
