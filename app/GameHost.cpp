#include "app/GameHost.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/StartupTrace.h"
#include "engine/core/World.h"
#include "app/AssetPaths.h"
#include "app/DebugOverlay.h"
#include "app/EditorCommands.h"
#include "editor/EditorSession.h"
#include "editor/EditorView.h"
#include "app/GalleryScene.h"
#include "app/SessionRecorder.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Sfx.h"
#include "engine/navigation/NavMeshBakeCache.h"
#include "engine/render/RenderSystem.h"
#include "game/content/GameAssembly.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/InternetProbe.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/ads/AdNetwork.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/WriteBatch.h"
#include "game/core/StaticChecks.h"
#include "game/bot/Autoplay.h"
#include "app/DifficultyCommand.h"
#include "game/content/Content.h"
#include "game/content/Scenes.h"
#include "game/levels/LevelLibrary.h"
#include "game/levels/LevelNumbering.h"
#include "game/debug/StateDump.h"
#include "game/services/ServicesDriver.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace app {

namespace {

void StartSessionLog(const std::string& dataDir, bool verbose) {
    // No folder to keep it in: the log stays on the terminal.
    if (dataDir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = (std::filesystem::path(dataDir) / "brimvale.log").string();
    std::string why;
    if (!engine::Debug::SetLogFile(path, &why)) {
        std::cerr << "brimvale: the log cannot be written to " << path << " (" << why
                  << "); it is printed here instead (use --data-dir to pick a writable folder)\n";
        return;
    }
    if (!verbose) engine::Debug::SetEcho(false);
}

}  // namespace

struct GameHost::Impl {
    Options options;
    engine::World world;
    std::optional<game::GameSystems> systems;
    // Null until OpenWindow succeeds. Screenshot tests it to tell whether pictures can be made at
    // all.
    std::unique_ptr<engine::RenderSystem> render;
    bool windowOpen = false;
    // The driver script, read and checked once at start-up.
    // Start-up's own writes (the launch, the first analytics event, the reminder, the
    // defaults) go to disk in one commit once the first frame is done.
    std::optional<engine::WriteBatch> startupWrites;
    std::string scriptFileError;  // why the script file cannot be read, or ""
    // Keeps its own error for a line that does not parse, apart from scriptFileError. RunSession
    // reports both, so a bad script does not stop Start.
    ScriptParse script;
    ScriptExtensions commands;  // the driver's commands beyond its core set
    std::unique_ptr<SessionRecorder> recorder;
    std::unique_ptr<editor::EditorSession> editor;  // --edit: the level being edited

    explicit Impl(const Options& o) : options(o) {}
    ~Impl() {
        startupWrites.reset();
        // Objects go first, while the systems they talk to are alive; then the systems leave
        // the world, then the window they draw into.
        world.DestroyAllObjects();
        systems.reset();
        if (render) world.RemoveSystem(render.get());
        render.reset();
        if (windowOpen) engine::Window::Close();
        engine::InternetProbe::Shutdown();
        engine::Audio::Shutdown();
        engine::Prefs::Close();
    }
};

GameHost::GameHost(const Options& options) : impl_(std::make_unique<Impl>(options)) {}
// Defaulted here and not in the header, since unique_ptr can only delete Impl where its full
// definition is visible.
GameHost::~GameHost() = default;

bool GameHost::hasWindow() const { return impl_->windowOpen; }

// Reads the parsed script, so it gives the right answer only after ParseScript has run. A headless
// script of "wait 1" and "dump" needs no window, while one with a "screenshot" line does. A script
// that failed to parse has an empty command list and asks for nothing.
bool GameHost::NeedsWindow() const {
    const Options& o = impl_->options;
    if (!o.headless) return true;
    // Headless runs still draw (offscreen) when they must write pictures.
    if (!o.screenshot.empty() || !o.demoDir.empty() || o.gallery) return true;
    for (const ScriptCommand& c : impl_->script.commands) {
        if (c.name == "screenshot") return true;
    }
    return false;
}

// Opens the window and attaches the renderer. Failure is not fatal: windowOpen stays false and
// render stays null, so RunSession takes its windowless paths and Screenshot returns an error
// text.
void GameHost::OpenWindow() {
    Impl& m = *impl_;
    engine::WindowSettings ws;
    ws.width = m.options.windowWidth;
    ws.height = m.options.windowHeight;
    // A headless run that needs pictures gets a hidden window, and goes without vsync so that its
    // frames are not held to the display's refresh rate.
    ws.hidden = m.options.headless;
    ws.vsync = !m.options.headless;
    if (!engine::Window::Open(ws)) {
        std::cerr << "brimvale: no window could be opened (" << engine::Window::lastError() << ")";
        if (!m.options.headless) std::cerr << "; running headless instead";
        std::cerr << "\n";
        return;
    }
    m.windowOpen = true;
    engine::Fonts::Load();
    // Start may replace this value afterwards when the options name a version.
    engine::DeviceInfo::SetGraphicsVersion(engine::Window::graphicsVersion());
    m.render = std::make_unique<engine::RenderSystem>();
    m.world.AddSystem(m.render.get());
}

bool GameHost::ChooseFreshDataDir() {
    Options& o = impl_->options;
    // The demo and the bot play a game of their own: a player's saved game is never theirs to
    // change, and their figures never depend on what was saved before. So does a replay that
    // brings the saved game it starts from. A folder given on the command line or in the
    // environment is used as it is.
    const char* env = std::getenv("BRIMVALE_DATA_DIR");
    if (!o.dataDir.empty() || (env && *env)) return true;
    std::string text;
    const bool replay = !o.script.empty() && ReadScriptFile(o.script, text).empty() && ScriptHasStartingSave(text);
    const char* who = !o.demoDir.empty()            ? "demo"
                      : o.autoplay                   ? "autoplay"
                      : !o.difficultyReport.empty() ? "difficulty-report"
                      : replay                       ? "replay"
                                                     : nullptr;
    if (!who) return true;
    std::string error;
    o.dataDir = engine::DataDir::MakeFresh(std::string("brimvale-") + who, error);
    if (o.dataDir.empty()) {
        std::cerr << "brimvale: " << error << "; give the " << who << " a data folder with --data-dir\n";
        return false;
    }
    // A script's stdout is its dumps: the word goes to stderr there.
    (replay ? std::cerr : std::cout) << who << ": playing in a fresh data folder, " << o.dataDir
                                     << " (your saved game is left alone; --data-dir picks the folder)\n";
    return true;
}

bool GameHost::Start() {
    Impl& m = *impl_;
    // A recording names its seed, so a session without one gets one now.
    if (!m.options.record.empty() && !m.options.seed) m.options.seed = std::random_device{}();
    if (m.options.seed) engine::Random::InitState(*m.options.seed);
    engine::Screen::SetSize(m.options.windowWidth, m.options.windowHeight);

    // Saved data first: everything after may read it.
    if (!ChooseFreshDataDir()) return false;
    if (!m.options.dataDir.empty()) engine::DataDir::SetOverride(m.options.dataDir);
    std::string dataDir = engine::DataDir::Resolve();
    // The demo and the bot talk to a person at a terminal: progress lines there, the whole log
    // in a file (and on the terminal too with --verbose).
    if (!m.options.demoDir.empty() || m.options.autoplay || !m.options.difficultyReport.empty())
        StartSessionLog(dataDir, m.options.verbose);
    engine::PrefsStatus status = dataDir.empty() ? engine::Prefs::OpenUnsaved() : engine::Prefs::Open(dataDir);
    if (status == engine::PrefsStatus::InMemory && dataDir.empty()) {
        const engine::DataDir::Failure& why = engine::DataDir::LastFailure();
        std::cerr << "brimvale: ";
        if (why.folder.empty()) std::cerr << "no data folder could be found (" << why.reason << ")";
        else std::cerr << "the data folder '" << why.folder << "' cannot be made (" << why.reason << ")";
        std::cerr << "; progress made in this session will not be saved (use --data-dir to pick a writable folder)\n";
    } else if (status == engine::PrefsStatus::InMemory) {
        std::cerr << "brimvale: the saved game cannot be written in '" << dataDir
                  << "'; progress made in this session will not be saved (use --data-dir to pick a writable folder)\n";
    } else if (status == engine::PrefsStatus::ReadOnly) {
        std::cerr << "brimvale: the saved game in '" << dataDir
                  << "' was read but cannot be written; progress made in this session will not be saved "
                     "(make the folder and its brimvale.db writable, or use --data-dir to pick another folder)\n";
    }
    engine::StartupTrace::Mark("saves open");
    m.startupWrites.emplace();
    for (auto& [key, value] : m.options.prefs) engine::Prefs::SetInt(key, value);

    if (m.options.listAnalytics || m.options.listNotifications) {
        m.startupWrites.reset();
        return true;
    }

    if (!m.options.edit.empty()) {
        // An editor wants room beside the level for its panels.
        if (m.options.windowWidth == 720 && m.options.windowHeight == 1280) {
            m.options.windowWidth = 1600;
            m.options.windowHeight = 960;
            engine::Screen::SetSize(m.options.windowWidth, m.options.windowHeight);
        }
        game::content::RegisterGameContent();
        game::content::Levels();
        m.editor = std::make_unique<editor::EditorSession>();
        // A file that is not there yet is a new level, saved there.
        std::error_code ec;
        const bool missing = !std::filesystem::exists(std::filesystem::symlink_status(m.options.edit, ec));
        const std::string e = missing ? m.editor->New(m.options.edit) : m.editor->Open(m.options.edit);
        if (!e.empty()) {
            std::cerr << "brimvale: --edit: " << e << "\n";
            return false;
        }
        AddEditorCommands(m.commands, *m.editor);
    }

    // The probe's address: --probe-url, else $BRIMVALE_PROBE_URL (the tests point every game
    // they start at this machine), else the probe's own.
    const char* probeEnv = std::getenv("BRIMVALE_PROBE_URL");
    if (!m.options.probeUrl.empty()) engine::InternetProbe::SetUrl(m.options.probeUrl);
    else if (probeEnv && *probeEnv) engine::InternetProbe::SetUrl(probeEnv);
    // Asked now, started once the first frame is done (see StepFrame).
    engine::InternetProbe::Hold();
    engine::InternetProbe::Request();
    // A level baked on an earlier run is read back rather than baked again.
    engine::NavMeshBakeCache::SetFolder(engine::NavMeshBakeCache::DefaultFolder());

    if (m.options.adNetwork) engine::AdNetwork::Settings() = *m.options.adNetwork;

    engine::Audio::Init(m.options.headless);
    // Read on a worker once the first frame is done (see StepFrame): the first frame plays
    // nothing, and on two cores the read would take its turns from start-up's own work. A
    // sound asked for sooner reads the clips itself.
    engine::Sfx::LoadLibraryLater(AssetsFolder() + "/sounds");

    m.systems.emplace(m.world);

    AddReplayCommands(m.commands);
    if (!m.options.script.empty()) {
        std::string text;
        m.scriptFileError = ReadScriptFile(m.options.script, text);
        if (m.scriptFileError.empty()) m.script = ParseScript(text, &m.commands);
        // A recording's starting save, in place before the start-up scene reads it.
        std::vector<std::pair<std::string, int>> save;
        if (m.script.error.empty()) m.script.error = StartingSave(m.script.commands, save);
        if (m.script.error.empty()) {
            for (const auto& [key, value] : save) engine::Prefs::SetInt(key, value);
        }
    }
    if (NeedsWindow()) OpenWindow();
    if (!m.options.glVersion.empty()) engine::DeviceInfo::SetGraphicsVersion(m.options.glVersion);

    if (m.options.gallery) {
        constexpr int kGalleryScene = 100;
        RegisterGalleryScene(kGalleryScene, [](const std::string& clip) { engine::Sfx::Play(clip); });
        m.world.LoadScene(kGalleryScene);
        return true;
    }

    if (!m.options.record.empty()) {
        RecordingHeader header;
        header.seed = *m.options.seed;
        header.fps = m.options.fps;
        header.width = engine::Screen::width();
        header.height = engine::Screen::height();
        if (m.windowOpen || !m.options.glVersion.empty()) header.graphics = engine::DeviceInfo::GraphicsVersion();
        header.level = m.options.level;
        if (m.options.adNetwork) header.adNetwork = m.options.adNetwork->ToString();
        header.save = engine::Prefs::All();
        m.recorder = std::make_unique<SessionRecorder>(m.options.record, header);
        if (std::string e = m.recorder->Open(); !e.empty()) {
            std::cerr << "brimvale: --record: " << e << "\n";
            m.recorder.reset();
            return false;
        }
    }

    game::AssembleGame();
    DebugOverlay* overlay = DebugOverlay::Create();
    overlay->showBuzz = m.options.verbose;
    if (m.editor) {
        overlay->statsKey = "f3";
        overlay->statsMarginBottom = 48.0f;
        editor::EditorSession* session = m.editor.get();
        m.world.RegisterScene(editor::kEditorScene, "Editor", [session] { session->BuildScene(); });
        auto* watch = engine::GameObject::Create("EditorPlayWatch");
        engine::DontDestroyOnLoad(watch);
        watch->AddComponent<editor::EditorPlayWatch>();
        m.world.LoadScene(editor::kEditorScene);
        m.editor->RefreshView(true);
        m.editor->FrameLevel();
        return true;
    }
    m.world.LoadScene(game::kStartupScene);
    // The start-up scene has read the saved level; a requested level replaces it before the
    // gameplay scene loads.
    if (m.options.level > 0) {
        StaticChecks::currentLevel = m.options.level;
        engine::Debug::Log("--level: " + game::content::DescribeLevel(game::content::Levels(), m.options.level));
    }
    return true;
}

void GameHost::StepFrame(double dt) {
    if (impl_->windowOpen) engine::Window::PumpEvents();
    if (impl_->recorder) impl_->recorder->BeforeFrame();
    impl_->world.Frame(dt);
    if (impl_->recorder) impl_->recorder->AfterFrame();
    // The first frame is on screen: from here on every save is durable when it returns.
    if (impl_->startupWrites) {
        engine::StartupTrace::Mark("first frame done");
        impl_->startupWrites.reset();
        engine::StartupTrace::Mark("start-up writes committed");
        engine::InternetProbe::Release();
        engine::Sfx::StartPendingLoad();
    }
}

double GameHost::RealFrameTime(double wallSeconds) const {
    // A recorded session runs on the fixed step its replay will use; a frame that came early
    // (no vsync) waits, so the game still runs at the speed a person plays at.
    if (!impl_->recorder) return wallSeconds;
    // At 60 frames a second the step is about 16.7 ms. A frame that took 5 ms sleeps for the other
    // 11.7 ms. One that took 40 ms still returns 16.7 ms, so a slow machine slows the game down
    // and never changes the step. The rate must not be zero.
    const double step = 1.0 / impl_->options.fps;
    if (wallSeconds < step) std::this_thread::sleep_for(std::chrono::duration<double>(step - wallSeconds));
    return step;
}

// Steps by a fixed amount without looking at the real clock, so 60 frames at 60 frames a second
// are one second of game time however long they take to compute.
void GameHost::AdvanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) StepFrame(1.0 / impl_->options.fps);
}

// Runs whole frames until the time is covered. At 60 frames a second, 0.02 seconds takes two
// frames, and zero seconds takes none.
void GameHost::AdvanceSeconds(double seconds) {
    const double dt = 1.0 / impl_->options.fps;
    // Unscaled time is used so that a paused or slowed game cannot hold up the wait. The small
    // margin absorbs rounding: thirty steps of 1/60 may add up to slightly less than 0.5, and
    // without it a 31st frame would run.
    double end = impl_->world.unscaledTime() + seconds - 1e-9;
    while (impl_->world.unscaledTime() < end) StepFrame(dt);
}

// The renderer only notes the request, and the picture is made by the next frame. A screenshot
// therefore moves the game on by one step.
std::string GameHost::Screenshot(const std::string& path) {
    Impl& m = *impl_;
    if (!m.render) return "no renderer (run under xvfb-run or with SDL_VIDEODRIVER=offscreen)";
    m.render->RequestScreenshot(path);
    StepFrame(1.0 / m.options.fps);
    // The request gives no result back, so success is judged by whether the file can be opened
    // afterwards.
    std::ifstream check(path, std::ios::binary);
    if (!check) return "could not write " + path;
    return "";
}

DriverHooks GameHost::MakeDriverHooks() {
    DriverHooks h;
    h.framesPerSecond = impl_->options.fps;
    h.advanceFrames = [this](int n) { AdvanceFrames(n); };
    h.advanceSeconds = [this](double s) { AdvanceSeconds(s); };
    h.worldToScreen = [](engine::Vec3 w) -> std::optional<engine::Vec2> {
        engine::Camera* cam = engine::Camera::main();
        if (!cam) return std::nullopt;
        engine::Vec3 s = cam->WorldToScreenPoint(w);
        if (s.z <= 0) return std::nullopt;
        return engine::Vec2(s.x, s.y);
    };
    h.findButton = [](const std::string& handler, const std::string& arg) -> std::optional<engine::Vec2> {
        engine::UISystem::Layout();
        engine::Button* b = arg.empty() ? engine::UISystem::FindButton(handler) : engine::UISystem::FindButton(handler, arg);
        if (!b) return std::nullopt;
        auto* rt = b->GetComponent<engine::RectTransform>();
        if (!rt) return std::nullopt;
        engine::Rect r = rt->ScreenRect();
        return engine::Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    };
    h.screenshot = [this](const std::string& path) { return Screenshot(path); };
    h.autoplay = [this](double seconds) {
        game::bot::AttemptResult result;
        std::string e = game::bot::RunAttempt([this](int n) { AdvanceFrames(n); }, seconds, result);
        if (e.empty()) engine::Debug::Log("autoplay: " + game::bot::FormatAttempt(result));
        return e;
    };
    h.ad = [this](const std::string& action) {
        std::string e = game::services::DriverAdAction(action);
        // Not input, so the input queue never sees it: the recording takes the line itself.
        if (e.empty() && impl_->recorder) impl_->recorder->Note("ad " + action, 1);
        // The ad network's notifications reach the game in the next frame.
        if (e.empty()) AdvanceFrames(1);
        return e;
    };
    h.dumpState = [this](nlohmann::json& j) {
        game::DumpState(j);
        game::services::DumpAds(j);
        if (impl_->editor) j["editor"] = impl_->editor->Dump();
    };
    h.quit = [this](bool discard) -> std::string {
        editor::EditorSession* e = impl_->editor.get();
        if (!e || discard || e->CanClose()) return "";
        return "the level has unsaved changes; save them first (save, saveas), or say quit discard to leave them";
    };
    h.extensions = &impl_->commands;
    return h;
}

int GameHost::Run() {
    const int code = RunSession();
    if (impl_->recorder) {
        if (std::string e = impl_->recorder->Write(); !e.empty()) {
            std::cerr << "brimvale: --record: " << e << "\n";
            return code == 0 ? 1 : code;
        }
        std::cerr << "brimvale: recorded the session into " << impl_->recorder->path() << "; replay it with\n    "
                  << ReplayCommand(impl_->recorder->header(), impl_->recorder->path()) << "\n";
    }
    return code;
}

int GameHost::RunSession() {
    Impl& m = *impl_;
    if (m.options.listAnalytics) {
        for (const std::string& line : engine::Analytics::ListStored()) std::cout << line << "\n";
        return 0;
    }
    if (m.options.listNotifications) {
        game::services::PrintPendingNotifications(std::cout);
        return 0;
    }
    if (!m.options.script.empty()) {
        if (!m.scriptFileError.empty()) {
            std::cerr << "script:0: " << m.scriptFileError << "\n";
            return 2;
        }
        if (!m.script.error.empty()) {
            std::cerr << m.script.error << "\n";
            return 2;
        }
        return RunScript(m.script.commands, MakeDriverHooks(), std::cout, std::cerr);
    }
    if (!m.options.demoDir.empty()) {
        std::string e = game::bot::RunDemo(
            m.options.demoDir, [this](int n) { AdvanceFrames(n); },
            [this](const std::string& path) { return Screenshot(path); }, std::cout);
        if (!e.empty()) {
            std::cerr << "brimvale: demo: " << e << "\n";
            if (!engine::Debug::logFile().empty()) std::cerr << "brimvale: the full log is in " << engine::Debug::logFile() << "\n";
            return 1;
        }
        std::cout << "demo: levels 1 to 3 played; the screenshots are in " << m.options.demoDir;
        if (!engine::Debug::logFile().empty()) std::cout << "; the full log is in " << engine::Debug::logFile();
        std::cout << "\n";
        return 0;
    }
    if (m.options.autoplay) {
        if (m.windowOpen && !m.options.headless) {
            // In a window the bot plays in real time, so a person can watch it.
            using Clock = std::chrono::steady_clock;
            auto last = Clock::now();
            // The bot waits on game time, which stops with the window: closing it ends the run.
            struct WindowClosed {};
            try {
                return game::bot::RunAutoplay(m.options.levelsFrom, m.options.levelsTo, [this, &last](int n) {
                    for (int i = 0; i < n; ++i) {
                        if (engine::Window::ShouldClose()) throw WindowClosed{};
                        auto now = Clock::now();
                        double dt = std::chrono::duration<double>(now - last).count();
                        last = now;
                        StepFrame(RealFrameTime(dt > 0.1 ? 0.1 : dt));
                    }
                }, std::cout, *game::bot::ParsePlayerModel(m.options.player), unsigned(m.options.seed.value_or(1)));
            } catch (const WindowClosed&) {
                std::cout << "autoplay: stopped, the window was closed\n";
                return 0;
            }
        }
        return game::bot::RunAutoplay(m.options.levelsFrom, m.options.levelsTo, [this](int n) { AdvanceFrames(n); },
                                      std::cout, *game::bot::ParsePlayerModel(m.options.player),
                                      unsigned(m.options.seed.value_or(1)));
    }
    if (!m.options.difficultyReport.empty()) {
        return RunDifficultyCommand(m.options, [this](int n) { AdvanceFrames(n); }, std::cout);
    }
    if (!m.windowOpen || m.options.headless) {
        int frames = m.options.frames >= 0 ? m.options.frames : 600;
        AdvanceFrames(frames);
        if (!m.options.screenshot.empty()) {
            std::string e = Screenshot(m.options.screenshot);
            if (!e.empty()) {
                std::cerr << "brimvale: screenshot: " << e << "\n";
                return 1;
            }
        }
        return 0;
    }
    // A window: real time, until it is closed (or the frame budget runs out).
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int frames = 0;
    while (true) {
        if (engine::Window::ShouldClose()) {
            // Closing the editor with unsaved changes asks first (save, discard, cancel).
            if (!m.editor || m.editor->CanClose()) break;
            engine::Window::CancelClose();
            m.editor->AskToClose();
        }
        if (m.editor && m.editor->closeConfirmed()) break;
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (m.options.frames >= 0 && frames == m.options.frames - 1 && !m.options.screenshot.empty())
            m.render->RequestScreenshot(m.options.screenshot);
        StepFrame(RealFrameTime(dt));
        if (m.options.frames >= 0 && ++frames >= m.options.frames) break;
    }
    return 0;
}

}  // namespace app
