// Frame cost of the renderer on a level-sized scene: 1,000 objects (five meshes, ten shared
// materials, as a level's props are) drawn offscreen at 720x1280, next to a bare instanced
// draw of the same triangles with a minimal shader in the same run (BareDraw.h). Each
// iteration is one finished frame (the GPU - llvmpipe headless - is waited for). Medians over
// repetitions. The engine draws small round objects from coarser stand-ins; the second bare
// draw uses those too (the first keeps every object at full detail). processCpuMs is the CPU time of all the process's threads (llvmpipe's too) per
// frame, which a loaded machine disturbs less than wall time.
//
//   env -u DISPLAY SDL_VIDEODRIVER=offscreen ./bench_render --benchmark_repetitions=5
#include "BareDraw.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kObjects = 1000;

bool OpenWindow() {
    static bool tried = false, ok = false;
    if (!tried) {
        tried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Debug::SetEcho(false);
        ok = Window::Open({.width = 720, .height = 1280, .title = "render bench", .hidden = true, .vsync = false});
    }
    return ok;
}

std::vector<MeshRef> Meshes() {
    return {Mesh::Box(), Mesh::Sphere(), Mesh::Cylinder(), Mesh::Capsule(), Mesh::Disc()};
}

void PlaceCamera(GameObject* cam) {
    cam->transform()->SetPosition({0, 14, -8});
    cam->transform()->LookAt(Vec3(0, 0, 26));
}

// Where the objects stand: a field in front of the camera, every object inside the view, so
// the engine (which culls) and the bare draw submit the same triangles.
const std::vector<Mat4>& Placements() {
    static std::vector<Mat4> out = [] {
        std::vector<Mat4> list;
        World world;
        GameObject* camObj = GameObject::Create("probe");
        Camera* cam = camObj->AddComponent<Camera>();
        PlaceCamera(camObj);
        for (int row = 0; list.size() < size_t(kObjects) && row < 400; ++row) {
            for (int col = -40; col <= 40 && list.size() < size_t(kObjects); ++col) {
                Vec3 p(float(col) * 1.3f, 0.5f, 4.0f + float(row) * 1.3f);
                Vec3 v = cam->WorldToViewportPoint(p);
                if (v.z <= 0 || v.x < 0.04f || v.x > 0.96f || v.y < 0.04f || v.y > 0.96f) continue;
                int i = int(list.size());
                list.push_back(glm::translate(Mat4(1.0f), p) * glm::mat4_cast(FromEuler(0, float(i * 37 % 360), 0)) *
                               glm::scale(Mat4(1.0f), Vec3(0.8f)));
            }
        }
        return list;
    }();
    return out;
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

struct Scene {
    World world;
    RenderSystem render;
    std::vector<Transform*> props;
    Scene(bool shadows) {
        world.AddSystem(&render);
        render.settings.shadows = shadows;
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        PlaceCamera(cam);
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(FromEuler(50, -30, 0));
        sun->AddComponent<Light>();
        std::vector<MaterialRef> mats;
        (void)Placements();  // built before this scene's world is current
        for (int m = 0; m < 10; ++m) mats.push_back(Material::Create("m", Color(0.3f + 0.07f * m, 0.8f - 0.05f * m, 0.6f)));
        auto meshes = Meshes();
        for (int i = 0; i < kObjects; ++i) {
            auto* r = GameObject::Create("prop")->AddComponent<MeshRenderer>(meshes[size_t(i) % meshes.size()],
                                                                             mats[size_t(i / 5) % mats.size()]);
            Mat4 m = Placements()[size_t(i)];
            r->transform()->SetPosition(Vec3(m[3]));
            r->transform()->SetRotation(FromEuler(0, float(i * 37 % 360), 0));
            r->transform()->SetLocalScale(Vec3(0.8f));
            props.push_back(r->transform());
        }
    }
    ~Scene() { world.RemoveSystem(&render); }
};

// `moving` of the objects turn a little every frame (characters, spinning coins): their
// shadows are drawn every frame, the still ones' are kept.
// At the window's full resolution, like the bare draws, unless `dynamicResolution` (as the game
// draws: the scene smaller when frames run late).
void RunEngine(benchmark::State& state, bool shadows, int moving = 0, bool dynamicResolution = false) {
    if (!OpenWindow()) {
        state.SkipWithError(("no GL context: " + Window::lastError()).c_str());
        return;
    }
    Scene scene(shadows);
    scene.render.settings.dynamicResolution = dynamicResolution;
    // Uploads, first-use shader compiles, and the still casters settling into the shadow
    // map's cached layer (a level reaches that a third of a second after it loads).
    scene.world.Advance(30);
    double cpu = 0.0;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < moving; ++i)
            scene.props[size_t(i) * scene.props.size() / size_t(moving)]->SetRotation(FromEuler(0, float(i * 37 + frame * 3), 0));
        const double c0 = ProcessCpuMs();
        scene.world.Advance(1);
        glFinish();
        cpu += ProcessCpuMs() - c0;
    }
    state.counters["processCpuMs"] = cpu / double(state.iterations());
    const FrameStats& s = scene.render.stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["sceneDrawCalls"] = s.sceneDrawCalls;
    state.counters["shadowDrawCalls"] = s.shadowDrawCalls;
    state.counters["shadowTilesCopied"] = s.shadowTilesCopied;
    state.counters["triangles"] = double(s.triangles);
    state.counters["objects"] = s.objectsDrawn;
    state.counters["cpuMs"] = s.cpuMilliseconds;
    state.counters["resolutionScale"] = s.resolutionScale;
}

void BM_EngineFrame_1000Objects(benchmark::State& state) { RunEngine(state, true); }
void BM_EngineFrame_1000Objects_NoShadows(benchmark::State& state) { RunEngine(state, false); }
void BM_EngineFrame_1000Objects_100Moving(benchmark::State& state) { RunEngine(state, true, 100); }
void BM_EngineFrame_1000Objects_100Moving_DynamicResolution(benchmark::State& state) { RunEngine(state, true, 100, true); }

// `asDrawn`: each object in the mesh the engine draws for it (a coarser stand-in when it is
// small on screen, chosen by the same rule), so the ratio compares like with like.
void RunBare(benchmark::State& state, bool asDrawn) {
    if (!OpenWindow()) {
        state.SkipWithError(("no GL context: " + Window::lastError()).c_str());
        return;
    }
    World world;  // for the camera's matrices
    GameObject* camObj = GameObject::Create("Main Camera");
    Camera* cam = camObj->AddComponent<Camera>();
    PlaceCamera(camObj);
    const Mat4 proj = cam->projectionMatrix();
    const Mat4 viewProj = proj * cam->worldToCameraMatrix();
    const float pixelScale = proj[1][1] * 0.5f * float(Window::drawableHeight());
    auto meshes = Meshes();
    std::vector<benchsupport::BareDraw::Group> groups;
    auto groupOf = [&](const MeshRef& mesh) -> benchsupport::BareDraw::Group& {
        for (auto& g : groups)
            if (g.mesh == mesh) return g;
        groups.push_back({mesh, {}});
        return groups.back();
    };
    for (size_t i = 0; i < size_t(kObjects); ++i) {
        const MeshRef& mesh = meshes[i % meshes.size()];
        const Mat4& m = Placements()[i];
        if (!asDrawn) {
            groupOf(mesh).instances.push_back(m);
            continue;
        }
        auto* r = GameObject::Create("probe")->AddComponent<MeshRenderer>(mesh, nullptr);
        r->transform()->SetPosition(Vec3(m[3]));
        r->transform()->SetRotation(FromEuler(0, float(i * 37 % 360), 0));
        r->transform()->SetLocalScale(Vec3(0.8f));
        const Bounds b = r->worldBounds();
        const float w = (viewProj * Vec4(b.center, 1.0f)).w;
        const float pixels = glm::length(b.size()) * 0.5f * pixelScale / std::max(w, 1e-3f);
        groupOf(Mesh::ForPixels(mesh, pixels)).instances.push_back(m);
    }
    benchsupport::BareDraw bare(groups);
    for (int i = 0; i < 3; ++i) bare.Frame(viewProj);
    double cpu = 0.0;
    for (auto _ : state) {
        const double c0 = ProcessCpuMs();
        bare.Frame(viewProj);
        cpu += ProcessCpuMs() - c0;
    }
    state.counters["processCpuMs"] = cpu / double(state.iterations());
    state.counters["drawCalls"] = bare.drawCalls();
    state.counters["triangles"] = double(bare.triangles());
}

void BM_BareInstancedDraw_SameTriangles(benchmark::State& state) { RunBare(state, false); }
void BM_BareInstancedDraw_SameMeshesAsDrawn(benchmark::State& state) { RunBare(state, true); }

}  // namespace

BENCHMARK(BM_EngineFrame_1000Objects)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineFrame_1000Objects_100Moving)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineFrame_1000Objects_100Moving_DynamicResolution)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineFrame_1000Objects_NoShadows)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareInstancedDraw_SameTriangles)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareInstancedDraw_SameMeshesAsDrawn)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
