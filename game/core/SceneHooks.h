// Places in the scene builders where other folders put their parts of a scene: the father and
// the cameras' behaviours (the player work), the settings menu's link buttons and the ads
// driver (the services work), or anything else. A hook runs inside the scene's build, after
// the builder has made and wired its own objects and before anything wakes, so it may add
// objects and components and set fields freely.
//
//   game::content::SetGameplaySceneHook("player", [](const game::content::GameplaySceneRefs& s) {
//       engine::Instantiate(engine::Templates::Get("father"), s.playerStart->transform()->position(),
//                           engine::QuatIdentity(), nullptr);
//   });
//
// Without a "player" hook the builder places the "father" template (when one is registered) at
// the player start; without a "settingsLinks" hook the settings menu's link slot stays empty.
#pragma once

#include "engine/core/GameObject.h"

#include <functional>
#include <string>

class GameplayManager;

namespace game::content {

struct GameplaySceneRefs {
    GameplayManager* gameplayManager = nullptr;
    engine::GameObject* mainCamera = nullptr;      // tag "MainCamera", CameraFollow
    engine::GameObject* orbitCamera = nullptr;     // camera off, RotateAround
    engine::GameObject* playerStart = nullptr;     // where the father starts (facing +z)
    engine::GameObject* levelParent = nullptr;     // allLevelGraphicParent
    engine::GameObject* canvas = nullptr;          // the gameplay canvas
    engine::GameObject* settingsLinksSlot = nullptr;  // a 480 x 150 group in the settings card
    engine::GameObject* progressCarrier = nullptr; // LevelProgressHandler's trigger carrier
    engine::GameObject* bulletSpawn = nullptr;     // bulletSpawnPosRef: where the father's shots leave
    engine::GameObject* bulletDirection = nullptr; // bulletDirectionPosRef: the way they fly
};

struct StartupSceneRefs {
    engine::GameObject* controller = nullptr;  // carries the Initialiser
    engine::GameObject* canvas = nullptr;
};

using GameplaySceneHook = std::function<void(const GameplaySceneRefs&)>;
using StartupSceneHook = std::function<void(const StartupSceneRefs&)>;

// Sets (or with an empty function removes) the hook called `name`. Hooks run in name order.
// Names the builders know: "player", "cameras", "settingsLinks"; any other name is an extra.
void SetGameplaySceneHook(const std::string& name, GameplaySceneHook hook);
// Known names: "ads"; any other name is an extra.
void SetStartupSceneHook(const std::string& name, StartupSceneHook hook);

bool HasGameplaySceneHook(const std::string& name);
// Runs the hooks (the builders call these).
void RunGameplaySceneHooks(const GameplaySceneRefs& refs);
void RunStartupSceneHooks(const StartupSceneRefs& refs);

}  // namespace game::content
