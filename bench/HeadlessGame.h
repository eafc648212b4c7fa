// The app's world without a window, shared by the benchmarks that play levels headless: the
// same engine systems GameHost adds, the start-up scene run until it hands over to gameplay.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/audio/Sfx.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/InternetProbe.h"
#include "game/content/GameAssembly.h"
#include "game/content/Scenes.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"

#include <string>

namespace benchsupport {

constexpr double kDt = 1.0 / 60.0;

struct HeadlessGame {
    engine::World world;
    game::GameSystems systems{world, game::GameSystems::kGame & ~game::GameSystems::Ads};

    HeadlessGame() {
        engine::Debug::SetEcho(false);
        engine::Random::InitState(7);
        engine::InternetProbe::SetOverride(true);
        StaticChecks::ResetToLaunchValues();
        engine::Audio::Init(true);
        engine::Sfx::LoadLibrary(std::string(BRIMVALE_SOURCE_DIR) + "/assets/sounds");
        game::AssembleGame();
        world.LoadScene(game::kStartupScene);
        // The start-up scene hands over to the gameplay scene.
        for (int i = 0; i < 120 && !GameplayManager::_instance(); ++i) world.Frame(kDt);
    }
    ~HeadlessGame() { engine::Audio::Shutdown(); }

    void Load(int level) {
        StaticChecks::currentLevel = level;
        world.LoadScene(game::kGameplayScene);
    }
};

}  // namespace benchsupport
