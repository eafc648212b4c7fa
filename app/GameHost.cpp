#include "app/GameHost.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "app/AssetPaths.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Sfx.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/InternetProbe.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Prefs.h"
#include "game/core/StaticChecks.h"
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
    engine::PlatformSystem platform;
    engine::AudioSystem audio;
    bool windowOpen = false;

    explicit Impl(const Options& o) : options(o) {}
    ~Impl() {
        engine::InternetProbe::Shutdown();
        engine::Audio::Shutdown();
        engine::Prefs::Close();
    }
};

GameHost::GameHost(const Options& options) : impl_(std::make_unique<Impl>(options)) {}
GameHost::~GameHost() = default;

bool GameHost::hasWindow() const { return impl_->windowOpen; }

bool GameHost::Start() {
    Impl& m = *impl_;
    if (m.options.seed) engine::Random::InitState(*m.options.seed);
    engine::Screen::SetSize(m.options.windowWidth, m.options.windowHeight);

    // Saved data first: everything after may read it.
    if (!m.options.dataDir.empty()) engine::DataDir::SetOverride(m.options.dataDir);
    std::string dataDir = engine::DataDir::Resolve();
    engine::PrefsStatus status = engine::Prefs::Open(dataDir);
    if (status == engine::PrefsStatus::InMemory) {
        std::cerr << "brimvale: the saved game cannot be written in '" << dataDir
                  << "'; this session is not saved (use --data-dir to pick a writable folder)\n";
    }
    for (auto& [key, value] : m.options.prefs) engine::Prefs::SetInt(key, value);

    if (m.options.listAnalytics || m.options.listNotifications) return true;

    if (!m.options.probeUrl.empty()) engine::InternetProbe::SetUrl(m.options.probeUrl);
    engine::InternetProbe::Request();

    engine::Audio::Init(m.options.headless);
    engine::Sfx::LoadLibrary(AssetsFolder() + "/sounds");

    m.world.AddSystem(&m.input);
    m.world.AddSystem(&m.platform);
    m.world.AddSystem(&m.audio);

    if (!m.options.glVersion.empty()) engine::DeviceInfo::SetGraphicsVersion(m.options.glVersion);

    game::RegisterScenes();
    m.world.LoadScene(game::kStartupScene);
    // The start-up scene has read the saved level; a requested level replaces it before the
    // gameplay scene loads.
    if (m.options.level > 0) StaticChecks::currentLevel = m.options.level;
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
    if (m.options.listAnalytics) {
        for (const std::string& line : engine::Analytics::ListStored()) std::cout << line << "\n";
        return 0;
    }
    if (m.options.listNotifications) {
        for (const std::string& line : engine::LocalNotifications::ListPending()) std::cout << line << "\n";
        return 0;
    }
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
