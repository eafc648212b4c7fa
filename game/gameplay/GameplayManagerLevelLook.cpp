// The level's look: its geometry template and colours, both chosen by cycling the level
// number through fixed lists, and the switch of its end area.
#include "game/gameplay/GameplayManager.h"

#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/core/World.h"
#include "game/core/StaticChecks.h"
#include "game/navigation/RuntimeNavmeshBaker.h"

using engine::Color;
using engine::Gradient;

// Turns a level number counted from 1 into a repeating index counted from 0: with 4 entries, level
// 4 gives 3 % 4 = 3 and level 5 gives 4 % 4 = 0. An argument of zero or less gives 0, which avoids
// a division by zero but is still no valid index into an empty list.
int GameplayManager::FindSerialwiseNumOfXByRoutineOfX(int serialwiseNumOfX, int routineOfX) const {
    if (serialwiseNumOfX <= 0 || routineOfX <= 0) return 0;
    return (serialwiseNumOfX - 1) % routineOfX;
}

// Low templates serve once each, for levels up to lowCount. Beyond that the medium list is indexed
// by the whole level number, not by the count past the low levels: with 3 low and 4 medium
// templates, level 4 takes medium index 3 and level 5 index 0.
void GameplayManager::LoadLevelsGraphicsFunc() {
    const int level = StaticChecks::currentLevel;
    const int lowCount = int(lowLevelsGraphicsPrefabs.size());
    const engine::TemplateRef* chosen = nullptr;
    if (lowCount > 0 && level <= lowCount) {
        chosen = &lowLevelsGraphicsPrefabs[size_t(FindSerialwiseNumOfXByRoutineOfX(level, lowCount))];
    } else if (!MediumLevelsGraphicsPrefabs.empty()) {
        const int mediumCount = int(MediumLevelsGraphicsPrefabs.size());
        chosen = &MediumLevelsGraphicsPrefabs[size_t(FindSerialwiseNumOfXByRoutineOfX(level, mediumCount))];
    }

    // A listed reference can itself be empty, so the pointer and what it points to are both
    // tested.
    if (chosen && *chosen) {
        const engine::Vec3 at =
            levelGraphicsStartSpawnPosRef ? levelGraphicsStartSpawnPosRef->transform()->position() : engine::Vec3(0.0f);
        currentlevelGraphicsObj = engine::Instantiate(*chosen, at, engine::QuatIdentity(),
                                                      allLevelGraphicParent ? allLevelGraphicParent->transform() : nullptr);
    } else {
        engine::Debug::Log("Level " + std::to_string(level) +
                           " has no level template to place (the level lists are empty or the entry failed to "
                           "load); check the level files in assets/levels.");
    }

    GraphicsColorSetterFunc();
    engine::StartupTrace::Mark("level placed");

    // The bake has to follow the placing above, because the mesh is built from the geometry then
    // in the scene.
    if (RuntimeNavmeshBaker* baker = RuntimeNavmeshBaker::_instance()) baker->BakeNavmeshSurfaceFunc();
}

namespace {

// An empty gradient is stopped here: index 0 fails the range test, and the material keeps the
// colour it had.
bool KeyOf(const Gradient& g, int index, Color& out) {
    if (index < 0 || index >= int(g.colorKeys.size())) return false;
    out = g.colorKeys[size_t(index)].color;
    return true;
}

void SetMaterialColor(const engine::MaterialRef& m, const char* property, const Gradient& g, int index) {
    Color c;
    if (m && KeyOf(g, index, c)) m->SetColor(property, c);
}

}  // namespace

void GameplayManager::GraphicsColorSetterFunc() {
    const int level = StaticChecks::currentLevel;
    currentOuterColor = FindSerialwiseNumOfXByRoutineOfX(level, int(outerColorGradient.colorKeys.size()));
    SetMaterialColor(obj_Or_Obstacles_Mat_1, "_EmissionColor", outerColorGradient, currentOuterColor);
    // The inner colours pair with the outer ones by index.
    SetMaterialColor(obj_Or_Obstacles_Mat_2, "_EmissionColor", innerColorGradient, currentOuterColor);

    progressBarColorNumber = FindSerialwiseNumOfXByRoutineOfX(level, int(progressBarColorGradient.colorKeys.size()));
    SetMaterialColor(playerMat, "_Color", progressBarColorGradient, progressBarColorNumber);

    SetMaterialColor(obstaclesSmallDotMat, "_EmissionColor", outerColorGradient, currentOuterColor);

    // Each gradient wraps at its own key count: with 3 outer and 2 wall keys, level 3 takes outer
    // key 2 but wall key 0.
    const int wallKey = FindSerialwiseNumOfXByRoutineOfX(level, int(sideWallsColorGradient.colorKeys.size()));
    SetMaterialColor(sideWallsMat, "_Color", sideWallsColorGradient, wallKey);
}

namespace {
// The end area must be the level's last direct child and carry this exact name; otherwise nothing
// is switched.
void SwitchLevelEnd(const engine::Ref<engine::GameObject>& level, bool on) {
    if (!level) return;
    engine::Transform* t = level->transform();
    if (t->childCount() == 0) return;
    engine::GameObject* last = t->GetChild(t->childCount() - 1)->gameObject();
    if (last->name == "Level_End_Mini_Game_Parent") last->SetActive(on);
}
}  // namespace

void GameplayManager::EnableLevelEndGraphicsFunc() { SwitchLevelEnd(currentlevelGraphicsObj, true); }
void GameplayManager::DisableLevelEndGraphicsFunc() { SwitchLevelEnd(currentlevelGraphicsObj, false); }
