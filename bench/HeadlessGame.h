// The app's world without a window, shared by the benchmarks that play levels headless: the
// same engine systems GameHost adds, the start-up scene run until it hands over to gameplay.
#pragma once

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Sfx.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/InternetProbe.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"
#include "game/content/Scenes.h"
#include "game/core/StaticChecks.h"
#include "game/gameplay/GameplayManager.h"

#include <initializer_list>
#include <string>

namespace benchsupport {

constexpr double kDt = 1.0 / 60.0;

struct HeadlessGame {
    engine::World world;
    engine::InputSystem input;
    engine::PlatformSystem platform;
    engine::AudioSystem audio;
    engine::UISystem ui;
    engine::PhysicsSystem physics;
    engine::NavigationSystem navigation;
    engine::TweenSystem tweens;
    engine::AnimationSystem animation;

    HeadlessGame() {
        engine::Debug::SetEcho(false);
        engine::Random::InitState(7);
        engine::InternetProbe::SetOverride(true);
        StaticChecks::ResetToLaunchValues();
        engine::Audio::Init(true);
        engine::Sfx::LoadLibrary(std::string(BRIMVALE_SOURCE_DIR) + "/assets/sounds");
        for (engine::EngineSystem* s : std::initializer_list<engine::EngineSystem*>{
                 &input, &platform, &ui, &physics, &navigation, &tweens, &animation, &audio}) {
            world.AddSystem(s);
        }
        game::RegisterScenes();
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
