// The visible pieces of the game's templates: a primitive on its own child object, in a
// material. Kept apart from the physics set-up of the same templates, so a builder can place
// colliders and looks side by side without including both modules' headers.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <string_view>

namespace game::prefabs {

enum class Shape { Box, Sphere, Capsule, Cylinder, Disc, Plane, Quad, Cone, Torus, Icosphere };

struct PieceOptions {
    bool castShadows = true;
    bool receiveShadows = true;
};

// A child `name` of `parent` drawing `shape` in `material` at a local placement.
engine::GameObject* AddPiece(engine::Transform* parent, const char* name, Shape shape,
                             const engine::MaterialRef& material, engine::Vec3 position, engine::Vec3 scale,
                             engine::Vec3 eulerDegrees = engine::Vec3(0.0f), PieceOptions options = {});
// Draws `shape` on `obj` itself.
void AddLook(engine::GameObject* obj, Shape shape, const engine::MaterialRef& material, PieceOptions options = {});

// A material of the level palette by name ("coin", "danger", "ground", ...), or a plain one in
// `fallback` when the palette has no such name.
engine::MaterialRef PaletteMaterial(std::string_view name, engine::Color fallback);
// A shared lit material of one colour, with an optional glow.
engine::MaterialRef Colour(engine::Color color, engine::Color emission = engine::Color::Black());

}  // namespace game::prefabs
