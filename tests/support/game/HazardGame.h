// The whole game, headless, on a fixture level of tests/fixtures/hazards/NAME/levels: the
// app's own host (the real gameplay scene, HUD, physics, navigation and input), a fresh data
// folder, and the driver's own hooks for taps on the world and presses of buttons. Level 1
// starts by itself, so once the fixture is built the father has control.
#pragma once

#include "app/GameHost.h"
#include "app/ScriptDriver.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

class HazardGame {
public:
    // `fps`: the headless frame rate. Waits until the father has control.
    explicit HazardGame(const std::string& fixture, double fps = 60.0, uint64_t seed = 7);
    ~HazardGame();
    HazardGame(const HazardGame&) = delete;
    HazardGame& operator=(const HazardGame&) = delete;

    // The fixture folder of `name` (what BRIMVALE_ASSETS would point at).
    static std::filesystem::path FixtureFolder(const std::string& name);

    bool started() const { return started_; }
    app::GameHost& host() { return *host_; }
    double fps() const { return fps_; }

    void Frames(int n);
    void Seconds(double s);
    // A tap (press, release the next frame) at the screen point over `world`, as `tapworld`.
    bool TapWorld(engine::Vec3 world);
    // A click on the active button bound to `handler`, as `press`.
    bool Press(const std::string& handler);
    // Holds the button bound to `handler` down for `seconds`, then lets go over it.
    bool Hold(const std::string& handler, double seconds);
    // The driver's dump now.
    nlohmann::json Dump();

    // Runs frames until `done` holds; false when `seconds` pass first.
    template <class F>
    bool RunUntil(F done, double seconds = 10.0) {
        const int frames = int(seconds * fps_);
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (done()) return true;
        }
        return false;
    }

private:
    std::filesystem::path data_;
    std::unique_ptr<app::GameHost> host_;
    app::DriverHooks hooks_;
    double fps_ = 60.0;
    bool started_ = false;
};

}  // namespace testing_support
