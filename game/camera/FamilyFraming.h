// Where the finish camera stands so the whole family reads at once: the father on top of his
// ball tower, the tower down to the ground and the kids beside it, all inside the middle band
// of the screen, whatever the tower's height or the window's shape.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace game::camera {

struct FramingShot {
    engine::Vec3 position{0.0f};
    engine::Vec3 lookAt{0.0f};
};

struct FramingLens {
    float verticalFovDegrees = 55.0f;
    float aspect = 720.0f / 1280.0f;  // width over height
    float pitchDegrees = 40.0f;       // how far the camera looks down on the family
    // The fraction of the screen's height (and width) the family may fill, centred: the top
    // band stays for the coin counter, the bottom band for the result card to come.
    float bandHeight = 0.46f;
    float bandWidth = 0.88f;
    float minDistance = 7.5f;
};

// The shot of `points` (head, tower base, kids' spots, ...) seen from `horizontalFrom` (a
// direction in the ground plane from the pivot toward the camera). The camera looks at the
// pivot's x and z (the father's vertical, which the orbit turns about) at the height half
// way up the points, from just far enough that every point falls inside the band.
FramingShot FrameFamily(const std::vector<engine::Vec3>& points, engine::Vec3 pivot, engine::Vec3 horizontalFrom,
                        const FramingLens& lens);

}  // namespace game::camera
