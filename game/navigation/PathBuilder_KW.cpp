/*
 * Keeps the ordered waypoint list: BuildPath appends a marked child object, ClearPath destroys
 * them all, and GizmoLines pairs neighbours for drawing.
 */
#include "game/navigation/PathBuilder_KW.h"

#include "engine/core/World.h"
#include "game/navigation/DrawKestrowGUI.h"

void PathBuilder_KW::BuildPath() {
    pathFinder = gameObject();
    engine::GameObject* point = engine::GameObject::Create("pathPointUserCreated");
    pathPoint = point;
    point->transform()->SetParent(pathFinder->transform(), true);
    point->AddComponent<DrawKestrowGUI>();
    pathPoints.emplace_back(point);
}

void PathBuilder_KW::ClearPath() {
    for (const auto& p : pathPoints) {
        if (p) engine::DestroyImmediate(p.get());
    }
    pathPoints.clear();
}

std::vector<std::pair<engine::Vec3, engine::Vec3>> PathBuilder_KW::GizmoLines() const {
    std::vector<std::pair<engine::Vec3, engine::Vec3>> lines;
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list. Three points
    // give two lines, and a hole drops both lines that touch it.
    for (size_t i = 0; i + 1 < pathPoints.size(); ++i) {
        if (!pathPoints[i] || !pathPoints[i + 1]) continue;
        lines.emplace_back(pathPoints[i]->transform()->position(), pathPoints[i + 1]->transform()->position());
    }
    return lines;
}
