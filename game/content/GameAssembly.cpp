/*
 * Builds the chosen systems inside their own slots and records in added_ what joined the world, so
 * that the destructor can undo it in reverse.
 */
#include "game/content/GameAssembly.h"

#include "game/content/Scenes.h"

#include <algorithm>

namespace game {

GameSystems::GameSystems(engine::World& world, unsigned parts) : world_(world) {
    // The game's order of adding.
    if (parts & Input) Make(input_);
    if (parts & Platform) Make(platform_);
    if (parts & Ads) Make(ads_);
    if (parts & Ui) Make(ui_);
    if (parts & Physics) Make(physics_);
    if (parts & Navigation) Make(navigation_);
    if (parts & Tweens) Make(tweens_);
    if (parts & Animation) Make(animation_);
    if (parts & Audio) Make(audio_);
}

template <class System>
void GameSystems::Make(std::optional<System>& slot) {
    slot.emplace();
    Add(&*slot);
}

GameSystems::~GameSystems() {
    // Runs before the members are destroyed, so the world lets go of each owned system while it
    // still exists.
    for (auto it = added_.rbegin(); it != added_.rend(); ++it) world_.RemoveSystem(*it);
}

void GameSystems::Add(engine::EngineSystem* system) {
    // A repeated system is ignored; a second entry would be removed twice.
    if (!system || std::find(added_.begin(), added_.end(), system) != added_.end()) return;
    world_.AddSystem(system);
    added_.push_back(system);
}

void AssembleGame() { RegisterScenes(); }

}  // namespace game
