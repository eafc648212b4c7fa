/*
 * Turns a screen tap that found no direct walking target into a reachable point or a visible miss
 * mark. A ray that hit no collider can first be cut with the ground plane, and the resulting point
 * then tested against the navigation mesh. An empty optional at either step means there is nowhere
 * to walk.
 */
#include "game/player/TapFallback.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "game/behaviours/effects/UiFlyText.h"
#include "game/core/PlayEvents.h"

#include <cmath>

namespace game {

namespace {
// A tap this close to the surface counts as on it (the mesh sits a little inside the edges).
constexpr float kOnSurface = 0.5f;
}  // namespace

// Two searches, narrow then wide: within 0.5 the tap comes back unchanged, and only beyond that is
// it moved sideways to the mesh.
std::optional<engine::Vec3> ReachableTapPoint(engine::Vec3 tapped) {
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(tapped, kOnSurface, hit)) return tapped;
    if (!engine::NavMesh::SamplePosition(tapped, kReachRadius, hit)) return std::nullopt;
    return engine::Vec3(hit.position.x, tapped.y, hit.position.z);
}

std::optional<engine::Vec3> GroundPointOfRay(const engine::Ray& ray) {
    // Level and upward rays never meet the ground ahead, and the small margin also avoids dividing
    // by almost zero.
    if (ray.direction.y >= -1e-4f) return std::nullopt;
    // Solves origin.y + t * direction.y = 0: from height 12 with direction.y -0.6, t is 20.
    const float t = -ray.origin.y / ray.direction.y;
    if (!(t > 0.0f) || !std::isfinite(t)) return std::nullopt;
    return ray.GetPoint(t);
}

void ShowTapMiss(engine::Vec2 screenPixels) {
    game::PlayEvents* gm = game::PlayEvents::Current();
    engine::GameObject* canvasObj = gm ? gm->CanvasObject() : nullptr;
    if (!canvasObj) return;
    const auto* canvas = canvasObj->GetComponent<engine::Canvas>();
    // Pixels become canvas units by this division: at scale 1.5, pixel 540 lands at 360. A missing
    // or zero scale counts as 1.
    const float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    engine::ui::Place at;
    at.anchorMin = at.anchorMax = {0.0f, 0.0f};
    at.position = screenPixels / scale;
    at.size = {46.0f, 46.0f};
    engine::Image* x = engine::ui::MakeIcon(canvasObj->transform(), "TapMiss", engine::Sprite::Cross, at,
                                            engine::Color::Hex(0xFFFFFF, 0.95f));
    x->raycastTarget = false;
    x->shadow = true;
    x->shadowOffset = {0.0f, -3.0f};
    x->shadowColor = engine::Color::Hex(0x000000, 0.45f);
    auto* fly = x->gameObject()->AddComponent<UiFlyText>();
    fly->rise = 24.0f;
    fly->lifetime = 0.55f;
}

}  // namespace game
