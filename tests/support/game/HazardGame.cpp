/*
 * Boots a headless GameHost on one fixture's levels and a temporary data folder, then drives it
 * frame by frame. The constructor points the global levels folder at the fixture before the host
 * starts, then runs frames until manual control is granted. Taps and presses ask the driver hooks
 * for a screen point, queue input there and advance frames themselves.
 */
#include "support/game/HazardGame.h"

#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "game/levels/LevelLibrary.h"
#include "game/core/StaticChecks.h"
#include "game/debug/StateDump.h"
#include "support/game/GameplayFixture.h"

#include <random>

namespace testing_support {

namespace fs = std::filesystem;

fs::path HazardGame::FixtureFolder(const std::string& name) {
    return fs::path(BRIMVALE_SOURCE_DIR) / "tests" / "fixtures" / "hazards" / name;
}

// started_ stays false if the host fails to start or control does not come within 6 seconds of
// game time (360 frames at 60 fps). After a failed start hooks_ is never filled in, so check
// started() before using them.
HazardGame::HazardGame(const std::string& fixture, double fps, uint64_t seed) : fps_(fps) {
    GameplayFixture::ResetGlobals();
    std::random_device rd;
    data_ = fs::temp_directory_path() / ("brimvale_hazard_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(data_);
    game::content::SetLevelsFolder((FixtureFolder(fixture) / "levels").string());
    game::content::ReloadLevels();
    app::Options o;
    o.headless = true;
    o.dataDir = data_.string();
    o.seed = seed;
    o.fps = fps;
    host_ = std::make_unique<app::GameHost>(o);
    if (!host_->Start()) return;
    hooks_ = host_->MakeDriverHooks();
    game::ResetDumpMarks();
    started_ = RunUntil([] { return StaticChecks::canManualControl; }, 6.0);
}

HazardGame::~HazardGame() {
    // The host goes first, while the store and levels it ran on are still in place.
    host_.reset();
    engine::Prefs::Close();
    game::content::SetLevelsFolder("");
    game::content::ReloadLevels();
    // With ec a failed removal is reported, not thrown out of the destructor.
    std::error_code ec;
    fs::remove_all(data_, ec);
}

void HazardGame::Frames(int n) { host_->AdvanceFrames(n); }
void HazardGame::Seconds(double s) { host_->AdvanceSeconds(s); }

bool HazardGame::TapWorld(engine::Vec3 world) {
    auto p = hooks_.worldToScreen(world);
    if (!p) return false;
    engine::Input::PushTap(*p);
    Frames(2);
    return true;
}

bool HazardGame::Press(const std::string& handler) {
    auto p = hooks_.findButton(handler, "");
    if (!p) return false;
    engine::Input::PushTap(*p);
    Frames(2);
    return true;
}

bool HazardGame::Hold(const std::string& handler, double seconds) {
    auto p = hooks_.findButton(handler, "");
    if (!p) return false;
    // The point is looked up once, so the release lands there even if the button has moved.
    engine::Input::Push({engine::InputEventType::PointerDown, *p, {}});
    Seconds(seconds);
    engine::Input::Push({engine::InputEventType::PointerUp, *p, {}});
    Frames(2);
    return true;
}

nlohmann::json HazardGame::Dump() {
    nlohmann::json j;
    hooks_.dumpState(j);
    return j;
}

}  // namespace testing_support
