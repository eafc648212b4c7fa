// A real level drawn, as a player sees it: one level of each band (level 1 from the low band,
// the first level of the medium band) and the busiest level, at 720x1280 with shadows on,
// offscreen on llvmpipe, in play (the bot walks the father, the camera follows, the HUD is
// up). Each iteration is one finished frame of the whole game (all systems, the renderer
// waited for). Beside it, in the same run, the bare instanced draw of the meshes that frame's
// camera sees, each at the detail the engine picks for its size on screen (BareDraw.h).
// Goal: under 16 ms a frame, under 60 draw calls.
//
//   env -u DISPLAY SDL_VIDEODRIVER=offscreen ./bench_level_render
//
// BM_LevelWholeRunOfLevel/N plays level N whole, for every shipped level: the survey that
// finds the level slowest over the bot's run of it (--benchmark_filter=BM_LevelWholeRunOfLevel).
//
// Counters: drawCalls (all passes), shadowDrawCalls, batches, objects, triangles,
// resolutionScale: the share of the window's resolution the scene was drawn at (the game draws
// it smaller when frames run late; BM_LevelFrameFullResolution never does), and
// processCpuMs: the CPU time of every thread of the process per frame (llvmpipe's too), which
// a loaded machine disturbs less than wall time.
#include "BareDraw.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/InternetProbe.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/content/GameAssembly.h"
#include "engine/render/Window.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/UISystem.h"
#include "game/bot/AutoplayRunner.h"
#include "game/content/Scenes.h"
#include "game/levels/LevelLibrary.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60.0;

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

bool OpenWindow() {
    static bool tried = false, ok = false;
    if (!tried) {
        tried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Debug::SetEcho(false);
        Screen::SetSize(720, 1280);
        ok = Window::Open({.width = 720, .height = 1280, .title = "level render bench", .hidden = true, .vsync = false,
                           .highDpi = false});
        if (ok) {
            Fonts::Load();
            Window::ReloadGuiFonts();
        }
    }
    return ok;
}

// The app's world with a window: the systems scene_shot and the game run.
struct WindowedGame {
    World world;
    RenderSystem render;
    game::GameSystems systems{world, game::GameSystems::kLevel};

    WindowedGame() {
        Random::InitState(7);
        InternetProbe::SetOverride(true);
        StaticChecks::ResetToLaunchValues();
        systems.Add(&render);
        game::AssembleGame();
        world.LoadScene(game::kStartupScene);
        for (int i = 0; i < 120 && !GameplayManager::_instance(); ++i) world.Frame(kDt);
    }
    ~WindowedGame() {
        world.DestroyAllObjects();
    }

    // Into play on `level`, `seconds` of it walked by the bot.
    game::bot::AutoplayRunner Play(int level, double seconds) {
        StaticChecks::currentLevel = level;
        StaticChecks::HighestUnlockedLevel = std::max(StaticChecks::HighestUnlockedLevel, level);
        world.LoadScene(game::kGameplayScene);
        game::bot::AutoplayRunner bot;
        for (int i = 0; i < 240 && !StaticChecks::canManualControl; ++i) {
            bot.Step();
            world.Frame(kDt);
        }
        for (int i = 0; i < int(seconds / kDt) && StaticChecks::canManualControl; ++i) {
            bot.Step();
            world.Frame(kDt);
        }
        return bot;
    }
};

std::unique_ptr<WindowedGame>& Game() {
    static std::unique_ptr<WindowedGame> g;
    if (!g && OpenWindow()) g = std::make_unique<WindowedGame>();
    return g;
}

int FirstMediumLevel() {
    const auto& lib = game::content::Levels();
    return int(lib.low.size()) + 1;
}

// The level with the most objects in play.
int BusiestLevel(WindowedGame& g) {
    static int best = 0;
    if (best) return best;
    const auto& lib = game::content::Levels();
    const int count = int(lib.low.size() + lib.medium.size());
    size_t most = 0;
    for (int n = 1; n <= count; ++n) {
        StaticChecks::currentLevel = n;
        g.world.LoadScene(game::kGameplayScene);
        g.world.Frame(kDt);
        if (g.world.objectCount() > most) {
            most = g.world.objectCount();
            best = n;
        }
    }
    return best ? best : 1;
}

int LevelOf(WindowedGame& g, int64_t which) {
    return which == 0 ? 1 : which == 1 ? FirstMediumLevel() : BusiestLevel(g);
}

struct Snapshot {
    std::vector<benchsupport::BareDraw::Group> groups;
    Mat4 viewProj{1.0f};
};

// What the main camera sees now: the renderers in its view, each with the mesh the engine
// draws for its size on screen (a coarser stand-in for a small or far one), grouped by mesh.
Snapshot Seen() {
    Snapshot s;
    Camera* cam = Camera::main();
    if (!cam) return s;
    const Mat4 proj = cam->projectionMatrix();
    s.viewProj = proj * cam->worldToCameraMatrix();
    const float pixelScale = proj[1][1] * 0.5f * float(Window::drawableHeight());
    const Mat4 t = glm::transpose(s.viewProj);
    Vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
    std::map<const Mesh*, size_t> index;
    for (MeshRenderer* r : MeshRenderer::active()) {
        if (!r->mesh || r->mesh->indices.empty()) continue;
        const Bounds b = r->worldBounds();
        const float radius = glm::length(b.size()) * 0.5f;
        bool inside = true;
        for (const Vec4& p : planes) inside = inside && glm::dot(Vec3(p), b.center) + p.w >= -radius;
        if (!inside) continue;
        const float w = (s.viewProj * Vec4(b.center, 1.0f)).w;
        const MeshRef& mesh = Mesh::ForPixels(r->mesh, w > 1e-3f ? radius * pixelScale / w : 1e9f);
        auto [it, fresh] = index.emplace(mesh.get(), s.groups.size());
        if (fresh) s.groups.push_back({mesh, {}});
        s.groups[it->second].instances.push_back(r->transform()->localToWorldMatrix());
    }
    return s;
}

// `dynamicResolution`: as the game draws (the scene smaller when frames run late); without it
// every frame is drawn at the window's full resolution.
void RunLevelFrames(benchmark::State& state, bool dynamicResolution) {
    WindowedGame* g = Game().get();
    if (!g) {
        state.SkipWithError(("no GL context: " + Window::lastError()).c_str());
        return;
    }
    g->render.settings.dynamicResolution = dynamicResolution;
    const int level = LevelOf(*g, state.range(0));
    game::bot::AutoplayRunner bot = g->Play(level, 3.0);
    double cpu = 0.0, redraws = 0, tiles = 0, scale = 0.0;
    FrameStats worst;
    for (auto _ : state) {
        state.PauseTiming();
        if (!StaticChecks::canManualControl) bot = g->Play(level, 3.0);  // finished or lost: again
        bot.Step();
        state.ResumeTiming();
        const double c0 = ProcessCpuMs();
        g->world.Frame(kDt);
        glFinish();
        cpu += ProcessCpuMs() - c0;
        const FrameStats& s = g->render.stats();
        if (s.drawCalls > worst.drawCalls) worst = s;
        redraws += s.shadowStaticRedrawn;
        scale += s.resolutionScale;
        tiles += s.shadowTilesCopied;
    }
    const FrameStats& s = g->render.stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["maxDrawCalls"] = worst.drawCalls;
    state.counters["shadowDrawCalls"] = s.shadowDrawCalls;
    state.counters["batches"] = s.batches;
    state.counters["objects"] = s.objectsDrawn;
    state.counters["triangles"] = double(s.triangles);
    state.counters["processCpuMs"] = cpu / double(state.iterations());
    state.counters["staticRedraws"] = redraws / double(state.iterations());
    state.counters["tilesCopied"] = tiles / double(state.iterations());
    state.counters["resolutionScale"] = scale / double(state.iterations());
    state.SetLabel("level " + std::to_string(level) + ", " + std::to_string(g->world.objectCount()) + " objects");
    g->render.settings.dynamicResolution = true;
}

void BM_LevelFrame(benchmark::State& state) { RunLevelFrames(state, true); }
void BM_LevelFrameFullResolution(benchmark::State& state) { RunLevelFrames(state, false); }

// The bot's whole run of a level, start to finish (or to its end, won or lost), frame by frame
// at the game's own settings: the median frame, the slowest tenth, and the slowest second (the
// median of the 60 frames in the run's worst stretch), so the level's busiest moment shows,
// not only its start.
void WholeRun(benchmark::State& state, WindowedGame& game, int level) {
    WindowedGame* g = &game;
    std::vector<double> frames;
    double scale = 0.0, cpu = 0.0;
    for (auto _ : state) {
        g->Play(level, 0.0);
        game::bot::AutoplayRunner bot;
        frames.clear();
        scale = cpu = 0.0;
        for (int i = 0; i < 60 * 120 && StaticChecks::canManualControl; ++i) {
            bot.Step();
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = ProcessCpuMs();
            g->world.Frame(kDt);
            glFinish();
            cpu += ProcessCpuMs() - c0;
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            scale += g->render.stats().resolutionScale;
        }
    }
    if (frames.empty()) return;
    auto medianOf = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    double worstSecond = 0.0;
    for (size_t i = 0; i + 60 <= frames.size(); i += 30)
        worstSecond = std::max(worstSecond, medianOf({frames.begin() + long(i), frames.begin() + long(i + 60)}));
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frames"] = double(frames.size());
    state.counters["medianMs"] = medianOf(frames);
    state.counters["p90Ms"] = sorted[sorted.size() * 9 / 10];
    state.counters["worstSecondMs"] = frames.size() >= 60 ? worstSecond : medianOf(frames);
    state.counters["resolutionScale"] = scale / double(frames.size());
    state.counters["processCpuMs"] = cpu / double(frames.size());
    state.SetLabel("level " + std::to_string(level));
}

void BM_LevelWholeRun(benchmark::State& state) {
    WindowedGame* g = Game().get();
    if (!g) {
        state.SkipWithError(("no GL context: " + Window::lastError()).c_str());
        return;
    }
    WholeRun(state, *g, LevelOf(*g, state.range(0)));
}

// Every shipped level's whole run, by its number: the survey that finds the slowest.
void BM_LevelWholeRunOfLevel(benchmark::State& state) {
    WindowedGame* g = Game().get();
    if (!g) {
        state.SkipWithError(("no GL context: " + Window::lastError()).c_str());
        return;
    }
    WholeRun(state, *g, int(state.range(0)));
}

void BM_LevelBareDraw(benchmark::State& state) {
    WindowedGame* g = Game().get();
    if (!g) {
        state.SkipWithError(("no GL context: " + Window::lastError()).c_str());
        return;
    }
    const int level = LevelOf(*g, state.range(0));
    g->Play(level, 3.0);
    const Snapshot snap = Seen();
    benchsupport::BareDraw bare(snap.groups);
    for (int i = 0; i < 3; ++i) bare.Frame(snap.viewProj);
    double cpu = 0.0;
    for (auto _ : state) {
        const double c0 = ProcessCpuMs();
        bare.Frame(snap.viewProj);
        cpu += ProcessCpuMs() - c0;
    }
    state.counters["drawCalls"] = bare.drawCalls();
    state.counters["triangles"] = double(bare.triangles());
    state.counters["processCpuMs"] = cpu / double(state.iterations());
    state.SetLabel("level " + std::to_string(level));
}

}  // namespace

// 0: level 1 (low band), 1: the first medium level, 2: the busiest level.
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(60)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelFrameFullResolution)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(60)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelWholeRun)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LevelBareDraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(60)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    {
        // One per shipped level, numbered as the game numbers them.
        const auto& lib = game::content::Levels();
        benchmark::RegisterBenchmark("BM_LevelWholeRunOfLevel", BM_LevelWholeRunOfLevel)
            ->DenseRange(1, std::max(1, int(lib.low.size() + lib.medium.size())))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The game and its window go before the registries and shared assets they use.
    Game().reset();
    Window::Close();
    return 0;
}
