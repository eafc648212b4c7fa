/*
 * Turns the object about the world's up axis while a press that began on it is held. Update
 * decides at the press, by a ray from the main camera, whether this is a drag, and forgets it on
 * release.
 */
#include "game/behaviours/motion/PlayerRotater.h"

#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/StaticChecks.h"

using namespace engine;

void PlayerRotater::Update() {
    if (Input::GetMouseButtonDown(0)) {
        dragging_ = false;
        if (Camera* cam = Camera::main()) {
            RaycastHit hit;
            if (Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit) && hit.collider &&
                hit.collider->gameObject() == gameObject())
                dragging_ = true;
        }
    }
    if (!Input::GetMouseButton(0)) {
        dragging_ = false;
        return;
    }
    // Control is tested after the press is recorded, so a drag begun without control takes effect
    // once control arrives, if the button is still held.
    if (!dragging_ || !StaticChecks::canManualControl) return;
    const float degrees = Input::GetAxis("Mouse X") * rotSpeed * Time::deltaTime();
    transform()->RotateAround(transform()->position(), Vectors::up, degrees);
}
