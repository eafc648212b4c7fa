// The game put together: the engine systems it runs on, added to a world in the game's order
// (and taken off in the reverse order when the assembly goes), its content and scenes, and
// where its assets are. The app, the editor, the benchmarks, the tools and the test fixtures
// all assemble the game through this; an engine benchmark of one system alone may still add
// that system by hand.
#pragma once

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/ads/AdSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"

#include <optional>
#include <vector>

namespace game {

class GameSystems {
public:
    enum Part : unsigned {
        Input = 1u << 0,
        Platform = 1u << 1,
        Ads = 1u << 2,
        Ui = 1u << 3,
        Physics = 1u << 4,
        Navigation = 1u << 5,
        Tweens = 1u << 6,
        Animation = 1u << 7,
        Audio = 1u << 8,
    };
    // What the game itself runs.
    static constexpr unsigned kGame = Input | Platform | Ads | Ui | Physics | Navigation | Tweens | Animation | Audio;
    // What a level needs to play and be drawn, without the phone services and the sound.
    static constexpr unsigned kLevel = Input | Ui | Physics | Navigation | Tweens | Animation;

    explicit GameSystems(engine::World& world, unsigned parts = kGame);
    ~GameSystems();
    GameSystems(const GameSystems&) = delete;
    GameSystems& operator=(const GameSystems&) = delete;

    // A system of the caller's (the renderer, once a window is open); it is taken off first.
    void Add(engine::EngineSystem* system);

private:
    template <class System>
    void Make(std::optional<System>& slot);

    engine::World& world_;
    // Only the parts asked for are made: some systems take over a global role when made.
    std::optional<engine::InputSystem> input_;
    std::optional<engine::PlatformSystem> platform_;
    std::optional<engine::AdSystem> ads_;
    std::optional<engine::AudioSystem> audio_;
    std::optional<engine::UISystem> ui_;
    std::optional<engine::PhysicsSystem> physics_;
    std::optional<engine::NavigationSystem> navigation_;
    std::optional<engine::TweenSystem> tweens_;
    std::optional<engine::AnimationSystem> animation_;
    std::vector<engine::EngineSystem*> added_;
};

// Registers the game's content and its start-up and gameplay scenes with the current world.
void AssembleGame();

}  // namespace game
