/*
 * Assembles the ground marker from two thin pieces under one root that ignores taps, so moving the
 * root moves the whole mark.
 */
#include "game/content/prefabs/MarkerPrefab.h"

#include "game/content/prefabs/PrefabLook.h"
#include "game/content/prefabs/PrefabNames.h"

namespace game::prefabs {

using engine::Color;
using engine::Vec3;

engine::GameObject* BuildMarker(engine::Transform* parent) {
    engine::GameObject* marker = engine::GameObject::Create("ClickMarker", parent);
    marker->layer = kIgnoreRaycastLayer;
    // Shared by both pieces, which lie almost on the ground and would only smudge it with shadows.
    const PieceOptions flat{.castShadows = false, .receiveShadows = false};
    const engine::MaterialRef ring = Colour(Color::Hex(0xFFFFFF), Color::Hex(0x7FE3FF));
    const engine::MaterialRef dot = Colour(Color::Hex(0x39C5FF), Color::Hex(0x1C7FB0));
    // The ring is centred at 0.03 and the dot at 0.02, both just above the root's own plane.
    AddPiece(marker->transform(), "marker.ring", Shape::Torus, ring, Vec3(0.0f, 0.03f, 0.0f), Vec3(1.6f, 0.4f, 1.6f),
             Vec3(0.0f), flat);
    AddPiece(marker->transform(), "marker.dot", Shape::Cylinder, dot, Vec3(0.0f, 0.02f, 0.0f), Vec3(0.35f, 0.02f, 0.35f),
             Vec3(0.0f), flat);
    return marker;
}

}  // namespace game::prefabs
