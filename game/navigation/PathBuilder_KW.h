// The waypoints of one patrol loop, in patrol order, and the editing aid that adds and clears
// them. Guards read the list through AI_Brain; the game itself never edits it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <utility>
#include <vector>

class PathBuilder_KW : public engine::Behaviour {
public:
    engine::Color gizmoColor = engine::Color::Black();
    std::vector<engine::Ref<engine::GameObject>> pathPoints;

    const std::vector<engine::Ref<engine::GameObject>>& CreatedPaths() const { return pathPoints; }

    // Appends a new waypoint "pathPointUserCreated" (at the world origin) under this object.
    void BuildPath();
    // Destroys every waypoint at once and empties the list.
    void ClearPath();

    // The lines the editor's scene view draws: each waypoint to the next, the loop left open.
    std::vector<std::pair<engine::Vec3, engine::Vec3>> GizmoLines() const;

private:
    engine::Ref<engine::GameObject> pathFinder;
    engine::Ref<engine::GameObject> pathPoint;
};
