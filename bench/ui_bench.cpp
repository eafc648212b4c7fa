// Cost of the UI per frame: layout of a full menu screen, and layout plus drawing into the UI
// draw lists (a UI context without a GPU, so the number is our CPU work alone), with and
// without a level's worth of other objects in the world.
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/GalleryUi.h"
#include "engine/ui/UISystem.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

using namespace engine;

namespace {
struct FakeRenderer : EngineSystem {
    FakeRenderer() { priority = 0; }
    void OnRender() override { ImGui::NewFrame(); }
    void OnPresent() override { ImGui::Render(); }
};

void AddLevelObjects(int count) {
    for (int i = 0; i < count; ++i) GameObject::Create("prop")->transform()->SetPosition({float(i), 0, 0});
}

void BM_LayoutMenuScreen(benchmark::State& state) {
    World world;
    AddLevelObjects(int(state.range(0)));
    ui::BuildGalleryUi();
    UISystem::Layout();
    for (auto _ : state) {
        UISystem::Layout();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LayoutMenuScreen)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_LayoutAndDrawMenuScreen(benchmark::State& state) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(720, 1280);
    io.IniFilename = nullptr;
    Fonts::Load();
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
    {
        World world;
        FakeRenderer renderer;
        UISystem ui;
        world.AddSystem(&renderer);
        world.AddSystem(&ui);
        AddLevelObjects(int(state.range(0)));
        ui::BuildGalleryUi();
        world.Advance(2);
        for (auto _ : state) world.Advance(1);
        state.counters["vertices"] = double(ui.stats().vertices);
        state.counters["elements"] = double(ui.stats().elements);
        world.RemoveSystem(&ui);
        world.RemoveSystem(&renderer);
    }
    ImGui::DestroyContext();
}
BENCHMARK(BM_LayoutAndDrawMenuScreen)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
