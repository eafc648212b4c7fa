#include "game/content/Content.h"

#include "engine/core/Template.h"
#include "game/content/decor/DecorContent.h"
#include "game/content/effects/Effects.h"
#include "game/content/enemies/EnemyComponentTypes.h"
#include "game/levels/ComponentRegistry.h"
#include "game/levels/LevelPieces.h"
#include "game/look/SharedLook.h"
#include "game/content/prefabs/Prefabs.h"
#include "game/content/rides/RideContent.h"
#include "game/look/FatherSkins.h"
#include "game/look/Rigs.h"

namespace game::content {

std::string SkinTemplateName(int index) { return "skin." + std::to_string(index); }

void RegisterGameContent() {
    // The father's shirt is the level's player colour: the rig paints with the shared material.
    rigs::SetPlayerMaterial(Look().player);
    RegisterBuiltinComponentTypes();
    // Other folders' templates and level component types first: they take their names, and
    // the fall-backs below fill only what they leave.
    prefabs::RegisterPrefabs();
    enemies::RegisterEnemyContent();
    decor::RegisterDecorContent();
    rides::RegisterRideContent();
    RegisterEffectTemplates();
    RegisterLevelPieceTemplates();
    for (int i = 0; i < kSkinTemplates; ++i) {
        if (engine::Templates::Get(SkinTemplateName(i))) continue;
        engine::Templates::Register(engine::MakeTemplate(SkinTemplateName(i), [i](engine::Transform* parent) {
            engine::GameObject* father = rigs::BuildFather(parent, rigs::PlayerMaterial());
            rigs::ApplyFatherSkin(father, i);
            return father;
        }));
    }
}

}  // namespace game::content
