// A camera: where the scene is seen from, and the conversions between world, screen and
// viewport points. Screen points are pixels with the origin at the bottom left; a screen
// point's z is the distance in front of the camera. The main camera is the first enabled
// camera on an active object tagged "MainCamera".
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Color::Hex(0x9ED8F5);
    // The sky: a vertical gradient from horizon to zenith when set; else backgroundColor.
    bool skyGradient = true;
    Color skyTop = Color::Hex(0x6EC6F5);
    Color skyHorizon = Color::Hex(0xFDE9D2);
    // Drawing order among enabled cameras (higher draws later, on top).
    float depth = 0.0f;

    static Camera* main();
    static std::vector<Camera*> allCameras();

    // Pixel size of what the camera draws into (the screen).
    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const { return pixelWidth() / pixelHeight(); }

    Mat4 projectionMatrix() const;
    Mat4 worldToCameraMatrix() const;  // view matrix (+Z forward, +X right)

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ViewportPointToRay(Vec3 viewport) const;
};

}  // namespace engine
