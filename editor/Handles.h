// The handles drawn on the selection in the view: an arrow along each axis (move along it), a
// square on the ground plane (move across the ground), a ring about the vertical (turn) and a
// knob in the middle (scale). They are laid out in screen space at a constant size, picked
// before the objects under them, and turn a pointer drag into a move, a turn or a scale,
// snapped when snapping is on.
#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
}

namespace editor {

struct SnapSettings;

enum class HandlePart { None, AxisX, AxisY, AxisZ, Ground, Turn, Scale };
const char* HandlePartName(HandlePart part);  // "x", "y", "z", "ground", "turn", "scale"

struct HandleLayout {
    engine::Vec3 centre{0.0f};
    float length = 1.0f;  // world length of an arrow (about 90 pixels on screen)
    // Where each part is grabbed, in screen pixels (origin bottom left), and where an arrow
    // points to (its tip), for the overlay, the picking and scripts.
    engine::Vec2 grab[7]{};
    engine::Vec2 tip[3]{};
    std::vector<engine::Vec2> ring;  // the turn ring as a closed line
    bool visible = false;
};

// The handles round `centre` as `camera` sees them.
HandleLayout LayOutHandles(const engine::Camera& camera, engine::Vec3 centre);

// The part under a screen point (within a few pixels), the knob first, then the arrows, the
// ground square and the ring.
HandlePart PickHandle(const HandleLayout& layout, engine::Vec2 screen);

// What a drag of a part from `from` to `to` (screen pixels) does.
struct HandleDrag {
    engine::Vec3 move{0.0f};  // world metres
    float degrees = 0.0f;     // about the vertical
    float factor = 1.0f;      // scale
};
// `anchor` is the selection's placement in its parent's space (position, or the yaw and
// scale for turns and scales), so that snapping lands it on the grid rather than moving it
// by whole steps from wherever it was.
HandleDrag DragHandle(const engine::Camera& camera, const HandleLayout& layout, HandlePart part, engine::Vec2 from,
                      engine::Vec2 to, const SnapSettings& snap, engine::Vec3 anchorPosition, float anchorYaw);

}  // namespace editor
