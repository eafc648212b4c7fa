// A connection agents may take between two points the mesh itself does not join: across a
// gap, down a drop, over a fence. Baked into the mesh by the next NavMeshSurface bake (moving
// a link afterwards needs a new bake). Its ends are moved onto the nearest walkable ground
// within about a metre, so they can be placed at the visible edges.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class OffMeshLink final : public Component {
public:
    // Where a transform is set its world position is the end; otherwise the point, in the
    // local space of this link's object.
    Ref<Transform> startTransform;
    Ref<Transform> endTransform;
    Vec3 startPoint{0.0f};
    Vec3 endPoint{0.0f};
    bool biDirectional = true;
    // Multiplies the link's length in path costs: above 1 makes agents prefer walking round.
    float cost = 1.0f;
    // A ride (a ferry, a turning bridge): agents never cross it on their own, whatever their
    // autoTraverseOffMeshLink; one that reaches its start waits there (isOnOffMeshLink, with
    // the link data's `carried` set) until game code carries it over and completes the link.
    // Agents with takesCarriedLinks off plan their paths as if it were not there.
    bool carried = false;

    Vec3 startPosition() const;  // world space
    Vec3 endPosition() const;
};

}  // namespace engine
