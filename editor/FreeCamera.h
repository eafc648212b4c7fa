// The editor's free camera: it orbits a target point (yaw about the vertical, pitch above the
// ground), pans the target across the view and zooms by distance. The follow camera's view of
// the game is one setting of it.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace editor {

struct FreeCamera {
    engine::Vec3 target{0.0f, 0.0f, 20.0f};
    float yawDegrees = 0.0f;     // 0: looking down +Z, as the father does
    float pitchDegrees = 45.0f;  // above the horizontal
    float distance = 40.0f;
    float fieldOfView = 55.0f;
    // Showing the follow camera's view: the view draws the phone's portrait frame over it,
    // until the camera is moved.
    bool followFrame = false;

    engine::Vec3 position() const;
    void Orbit(float dYaw, float dPitch);
    // Moves the target by a fraction of the view (dx, dy in screen heights).
    void Pan(float dx, float dy);
    void Zoom(float steps);  // positive: closer
    // What the game's follow camera sees at the start of a level.
    void FollowView();
    // Puts the camera's transform and field of view on `camera`.
    void Apply(engine::Camera& camera) const;
};

}  // namespace editor
