#include "game/content/GameAssembly.h"

#include "game/content/Scenes.h"

#include <algorithm>

namespace game {

GameSystems::GameSystems(engine::World& world, unsigned parts) : world_(world) {
    const std::pair<Part, engine::EngineSystem*> order[] = {
        {Input, &input},         {Platform, &platform}, {Ads, &ads},
        {Ui, &ui},               {Physics, &physics},   {Navigation, &navigation},
        {Tweens, &tweens},       {Animation, &animation}, {Audio, &audio},
    };
    for (const auto& [part, system] : order) {
        if (parts & part) Add(system);
    }
}

GameSystems::~GameSystems() {
    for (auto it = added_.rbegin(); it != added_.rend(); ++it) world_.RemoveSystem(*it);
}

void GameSystems::Add(engine::EngineSystem* system) {
    if (!system || std::find(added_.begin(), added_.end(), system) != added_.end()) return;
    world_.AddSystem(system);
    added_.push_back(system);
}

void AssembleGame() { RegisterScenes(); }

}  // namespace game
