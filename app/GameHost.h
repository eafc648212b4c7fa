// Owns the running game: the world, the engine systems, the saved data, the scenes, and
// the main loop (a window with real time, or headless with a virtual clock).
#pragma once

#include "app/CommandLine.h"
#include "app/ScriptDriver.h"

#include <memory>

namespace app {

class GameHost {
public:
    explicit GameHost(const Options& options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Sets up everything and loads the first scene. Returns false (after explaining on
    // stderr) when the run cannot start.
    bool Start();
    // Runs until the window closes, the frame budget runs out or the script ends; returns
    // the process exit code.
    int Run();

    bool hasWindow() const;
    void AdvanceFrames(int frames);
    void AdvanceSeconds(double seconds);
    DriverHooks MakeDriverHooks();
    // Writes a PNG of the next frame; "" on success, else what went wrong.
    std::string Screenshot(const std::string& path);

private:
    int RunSession();
    // The demo and the bot without a data folder get a fresh one; false when none can be made.
    bool ChooseFreshDataDir();
    // The game time a windowed frame advances, given the wall time it took.
    double RealFrameTime(double wallSeconds) const;
    bool NeedsWindow() const;
    void OpenWindow();
    void StepFrame(double dt);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
