/*
 * Circles the target once the level is finished and manual control is off, and keeps its own
 * camera disabled otherwise. Update turns the position about the target and, once, takes over the
 * MainCamera tag; LateUpdate then takes the follow camera's position on its first pass and
 * reframes on every pass. The framing keeps only the horizontal direction from the pivot, so the
 * orbit supplies the angle while FrameFamily supplies height, distance and aim.
 */
#include "game/camera/RotateAround.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/camera/FamilyFraming.h"
#include "game/characters/HumanAnimController.h"
#include "game/core/PlayEvents.h"
#include "game/core/StaticChecks.h"
#include "game/progress/LevelsVariables.h"
#include "game/player/PlayerController.h"

#include <algorithm>

RotateAround* RotateAround::_instance() {
    if (!_mainInstance) _mainInstance = engine::FindObjectOfType<RotateAround>();
    return _mainInstance.get();
}

bool RotateAround::Orbiting() { return StaticChecks::isLevelFinish && !StaticChecks::canManualControl; }

void RotateAround::Start() {
    canOffMainCam = true;
    onlyOnce = true;
    // The father is looked up only here; if there is none yet, target stays empty and both updates
    // return before moving the camera.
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
            // The old camera gives up the tag before this one takes it, so two objects never carry
            // MainCamera at once.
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
    if (!Orbiting() || !target) return;
    if (onlyOnce) {
        game::PlayEvents* gm = game::PlayEvents::Current();
        if (engine::GameObject* follow = gm ? gm->MainCameraObject() : nullptr) {
            engine::Vec3 p = follow->transform()->position();
            p.y = kStartHeight;
            transform()->SetPosition(p);
        }
        onlyOnce = false;
        // Zero marks the distance as not yet set, so the first framing snaps to it instead of
        // easing.
        distance_ = 0.0f;
    }
    FrameTheFamily();
}

namespace {
// The father's head above the soles of his model.
constexpr float kHeadHeight = 2.2f;
// How quickly the distance follows the framing (per second).
constexpr float kDistanceEase = 3.0f;
}  // namespace

void RotateAround::FrameTheFamily() {
    const engine::Vec3 feet = target->transform()->position();
    std::vector<engine::Vec3> points{feet};
    engine::Vec3 soles = feet;
    // The model's own height is used for the head, since it can differ from that of the father's
    // root; without a model the root stands in.
    if (HumanAnimController* model = HumanAnimController::_instance()) soles = model->transform()->position();
    const float scale = target->transform()->lossyScale().y;
    points.push_back(soles + engine::Vec3(0.0f, kHeadHeight * scale, 0.0f));
    if (LevelsVariables* level = LevelsVariables::_instance()) {
        for (const auto& spot : level->allKidsPosRefs) {
            if (spot) points.push_back(spot->transform()->position() + engine::Vec3(0.0f, 1.1f, 0.0f));
        }
    }
    game::camera::FramingLens lens;
    if (engine::Camera* cam = GetComponent<engine::Camera>()) {
        lens.verticalFovDegrees = cam->fieldOfView;
        // Before the camera has a pixel size its aspect is not used, and the lens default stays.
        if (cam->pixelHeight() > 0.0f) lens.aspect = cam->aspect();
    }
    const game::camera::FramingShot shot =
        game::camera::FrameFamily(points, feet, transform()->position() - feet, lens);
    const float want = glm::distance(shot.position, shot.lookAt);
    // The clamp stops a long frame from overshooting: from a third of a second up, the step lands
    // exactly on the wanted distance. At 60 frames a second it is 0.05, so going from 10 m to 12 m
    // starts with 0.1 m.
    const float step = std::clamp(engine::Time::deltaTime() * kDistanceEase, 0.0f, 1.0f);
    distance_ = distance_ <= 0.0f ? want : distance_ + (want - distance_) * step;
    const engine::Vec3 at = shot.lookAt + glm::normalize(shot.position - shot.lookAt) * distance_;
    transform()->SetPositionAndRotation(at, engine::LookRotation(shot.lookAt - at));
}
