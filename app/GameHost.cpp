#include "app/GameHost.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/content/Scenes.h"
#include "game/debug/StateDump.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>

namespace app {

struct GameHost::Impl {
    Options options;
    engine::World world;
    engine::InputSystem input;
    bool windowOpen = false;

    explicit Impl(const Options& o) : options(o) {}
};

GameHost::GameHost(const Options& options) : impl_(std::make_unique<Impl>(options)) {}
GameHost::~GameHost() = default;

bool GameHost::hasWindow() const { return impl_->windowOpen; }

bool GameHost::Start() {
    Impl& m = *impl_;
    if (m.options.seed) engine::Random::InitState(*m.options.seed);
    m.world.AddSystem(&m.input);
    engine::Screen::SetSize(m.options.windowWidth, m.options.windowHeight);

    game::RegisterScenes();
    m.world.LoadScene(game::kStartupScene);
    return true;
}

void GameHost::AdvanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) impl_->world.Frame(1.0 / impl_->options.fps);
}

void GameHost::AdvanceSeconds(double seconds) {
    const double dt = 1.0 / impl_->options.fps;
    double end = impl_->world.unscaledTime() + seconds - 1e-9;
    while (impl_->world.unscaledTime() < end) impl_->world.Frame(dt);
}

DriverHooks GameHost::MakeDriverHooks() {
    DriverHooks h;
    h.advanceFrames = [this](int n) { AdvanceFrames(n); };
    h.advanceSeconds = [this](double s) { AdvanceSeconds(s); };
    h.worldToScreen = [](engine::Vec3 w) -> std::optional<engine::Vec2> {
        engine::Camera* cam = engine::Camera::main();
        if (!cam) return std::nullopt;
        engine::Vec3 s = cam->WorldToScreenPoint(w);
        if (s.z <= 0) return std::nullopt;
        return engine::Vec2(s.x, s.y);
    };
    h.dumpState = [](nlohmann::json& j) { game::DumpState(j); };
    return h;
}

int GameHost::Run() {
    Impl& m = *impl_;
    if (!m.options.script.empty()) {
        std::ifstream in(m.options.script);
        if (!in) {
            std::cerr << "script:0: cannot read " << m.options.script << "\n";
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        ScriptParse parsed = ParseScript(text.str());
        if (!parsed.error.empty()) {
            std::cerr << parsed.error << "\n";
            return 2;
        }
        return RunScript(parsed.commands, MakeDriverHooks(), std::cout, std::cerr);
    }
    int frames = m.options.frames >= 0 ? m.options.frames : 600;
    AdvanceFrames(frames);
    return 0;
}

}  // namespace app
