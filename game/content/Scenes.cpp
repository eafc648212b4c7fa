#include "game/content/Scenes.h"

#include "engine/core/World.h"
#include "game/content/Content.h"
#include "game/content/scene/SceneBuilders.h"
#include "game/services/ServicesSetup.h"

namespace game {

void RegisterScenes() {
    content::RegisterGameContent();
    // The services' parts of both scenes: the ads driver at start-up, the link buttons in the
    // settings menu.
    services::InstallSceneHooks();
    auto& world = engine::World::Current();
    world.RegisterScene(kStartupScene, "Startup", [] { content::BuildStartupScene(); });
    world.RegisterScene(kGameplayScene, "Gameplay", [] { content::BuildGameplayScene(); });
}

}  // namespace game
