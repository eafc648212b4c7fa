// What a placed fork knows of itself: where its two ways run. The bot reads it to weigh the
// short way against the long one; nothing in play depends on it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "game/content/terrain/TerrainShapes.h"

namespace game::terrain {

class ForkLayout : public engine::Behaviour {
public:
    ForkShape shape;

    // The middle of the short way and of the long way, halfway along the fork (world space).
    engine::Vec3 ShortWayMiddle() const { return World(shape.ShortWayX()); }
    engine::Vec3 LongWayMiddle() const { return World(shape.LongWayX()); }
    // Where the way splits and where it is whole again (world space, on the middle line).
    engine::Vec3 Split() const { return transform()->TransformPoint(engine::Vec3(0.0f, 0.0f, 0.0f)); }
    engine::Vec3 Join() const { return transform()->TransformPoint(engine::Vec3(0.0f, 0.0f, shape.length)); }

private:
    // A left-side x halfway along, mirrored when the long way is on the right.
    engine::Vec3 World(float leftX) const {
        const float x = shape.longWayLeft ? leftX : -leftX;
        return transform()->TransformPoint(engine::Vec3(x, 0.05f, shape.length * 0.5f));
    }
};

}  // namespace game::terrain
