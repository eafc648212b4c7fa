// Level geometry for the navigation bake: a box in the local space of its object that is
// either ground agents walk on or an obstacle they go around. Level data decides which is
// which; nothing is inferred from renderers or colliders.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class NavMeshSourceKind {
    Walkable,  // its top face is ground (when no steeper than the surface's agentMaxSlope)
    Obstacle,  // solid: blocks agents, never walked on
};

class NavMeshSource final : public Component {
public:
    NavMeshSource() = default;
    explicit NavMeshSource(NavMeshSourceKind k, Vec3 boxCenter = Vec3(0.0f), Vec3 boxSize = Vec3(1.0f))
        : kind(k), center(boxCenter), size(boxSize) {}

    NavMeshSourceKind kind = NavMeshSourceKind::Walkable;
    Vec3 center{0.0f};  // local space of the object; its world transform (position, rotation,
    Vec3 size{1.0f};    // scale) places the box in the level
};

}  // namespace engine
