#include "game/content/Scenes.h"

#include "engine/core/World.h"

namespace game {

void RegisterScenes() {
    auto& world = engine::World::Current();
    world.RegisterScene(kStartupScene, "Startup", [] {});
    world.RegisterScene(kGameplayScene, "Gameplay", [] {});
}

}  // namespace game
