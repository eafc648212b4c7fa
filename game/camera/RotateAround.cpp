#include "game/camera/RotateAround.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/StaticChecks.h"
#include "game/core/PlayEvents.h"
#include "game/player/PlayerController.h"

RotateAround* RotateAround::_instance() {
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<RotateAround>();
    return _mainInstance.get();
}

bool RotateAround::Orbiting() { return StaticChecks::isLevelFinish && !StaticChecks::canManualControl; }

void RotateAround::Start() {
    canOffMainCam = true;
    onlyOnce = true;
    if (PlayerController* father = PlayerController::_instance()) target = father->gameObject();
}

void RotateAround::Update() {
    engine::Camera* cam = GetComponent<engine::Camera>();
    if (!Orbiting()) {
        if (cam && cam->enabled()) cam->SetEnabled(false);
        return;
    }
    // Without the father to circle there is nothing to show.
    if (!target) return;
    if (cam && !cam->enabled()) cam->SetEnabled(true);
    transform()->RotateAround(target->transform()->position(), engine::Vectors::up,
                              engine::Time::deltaTime() * kDegreesPerSecond);
    if (canOffMainCam) {
        game::PlayEvents* gm = game::PlayEvents::Current();
        if (engine::GameObject* follow = gm ? gm->MainCameraObject() : nullptr) {
            follow->tag = "Untagged";
            gameObject()->tag = "MainCamera";
            follow->SetActive(false);
        } else {
            engine::Debug::Log("RotateAround: GameplayManager.mainCameraRef is not set, so the follow camera stays on; "
                               "wire the main camera into the gameplay scene");
            gameObject()->tag = "MainCamera";
        }
        canOffMainCam = false;
    }
}

void RotateAround::LateUpdate() {
    if (!onlyOnce || !Orbiting() || !target) return;
    game::PlayEvents* gm = game::PlayEvents::Current();
    if (engine::GameObject* follow = gm ? gm->MainCameraObject() : nullptr) {
        engine::Vec3 p = follow->transform()->position();
        p.y = kStartHeight;
        transform()->SetPosition(p);
    }
    onlyOnce = false;
}
