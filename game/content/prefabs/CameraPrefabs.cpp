/*
 * Places two cameras from the same starting point, the father's position plus kFollowOffset, and
 * turns each along the vector from itself to a point near him. Each then gets the component that
 * drives it later, so the pose set here is only the opening one.
 */
#include "game/content/prefabs/CameraPrefabs.h"

#include "engine/core/Camera.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/RotateAround.h"

namespace game::prefabs {

using engine::Vec3;

namespace {
// The follow camera looks a little ahead of the father, so the next metres read at a glance.
constexpr Vec3 kLookAhead{0.0f, 1.0f, 4.5f};
}  // namespace

engine::GameObject* BuildFollowCamera(engine::Transform* parent, Vec3 fatherPosition) {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera", parent);
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 62.0f;
    const Vec3 at = fatherPosition + kFollowOffset;
    // With the father at the origin the camera sits at (0, 10, -9.5) and looks along (0, -9, 14),
    // about 33 degrees downward.
    cam->transform()->SetPositionAndRotation(at, engine::LookRotation(fatherPosition + kLookAhead - at));
    cam->AddComponent<CameraFollow>();
    return cam;
}

engine::GameObject* BuildOrbitCamera(engine::Transform* parent, Vec3 fatherPosition) {
    engine::GameObject* cam = engine::GameObject::Create("Orbit Camera", parent);
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 55.0f;
    camera->SetEnabled(false);
    Vec3 at = fatherPosition + kFollowOffset;
    // Replaces the offset's height with a fixed one, so the father's own y no longer counts, while
    // x and z still follow him.
    at.y = RotateAround::kStartHeight;
    cam->transform()->SetPositionAndRotation(at, engine::LookRotation(fatherPosition + Vec3(0.0f, 1.0f, 0.0f) - at));
    cam->AddComponent<RotateAround>();
    return cam;
}

}  // namespace game::prefabs
