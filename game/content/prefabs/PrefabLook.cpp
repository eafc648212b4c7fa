/*
 * Gives the template builders one way to make something visible. A piece is a new child with a
 * local placement, and its drawing is handed to the same routine that can draw on an existing
 * object. Shapes map to engine meshes, and materials come from the shared content look, by name or
 * by colour.
 */
#include "game/content/prefabs/PrefabLook.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/look/SharedLook.h"

namespace game::prefabs {

namespace {
// The switch has no default, so a compiler can warn when a new shape lacks a case. A value outside
// the enum falls through to a box.
engine::MeshRef MeshOf(Shape s) {
    switch (s) {
    case Shape::Box: return engine::Mesh::Box();
    case Shape::Sphere: return engine::Mesh::Sphere();
    case Shape::Capsule: return engine::Mesh::Capsule();
    case Shape::Cylinder: return engine::Mesh::Cylinder();
    case Shape::Disc: return engine::Mesh::Disc();
    case Shape::Plane: return engine::Mesh::Plane();
    case Shape::Quad: return engine::Mesh::Quad();
    case Shape::Cone: return engine::Mesh::Cone();
    case Shape::Torus: return engine::Mesh::Torus();
    case Shape::Icosphere: return engine::Mesh::Icosphere();
    }
    return engine::Mesh::Box();
}
}  // namespace

void AddLook(engine::GameObject* obj, Shape shape, const engine::MaterialRef& material, PieceOptions options) {
    auto* r = obj->AddComponent<engine::MeshRenderer>(MeshOf(shape), material);
    r->castShadows = options.castShadows;
    r->receiveShadows = options.receiveShadows;
}

engine::GameObject* AddPiece(engine::Transform* parent, const char* name, Shape shape,
                             const engine::MaterialRef& material, engine::Vec3 position, engine::Vec3 scale,
                             engine::Vec3 eulerDegrees, PieceOptions options) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    // Placement is relative to the parent, so a piece follows its template wherever that is put
    // and scales with it.
    o->transform()->SetLocalPosition(position);
    o->transform()->SetLocalEulerAngles(eulerDegrees);
    o->transform()->SetLocalScale(scale);
    AddLook(o, shape, material, options);
    return o;
}

engine::MaterialRef PaletteMaterial(std::string_view name, engine::Color fallback) {
    // An empty reference counts as "no such name" and leads to the fallback colour, so a builder
    // gets a material even when the palette lacks the entry.
    if (engine::MaterialRef m = content::NamedMaterial(name)) return m;
    return content::ColourMaterial(fallback);
}

engine::MaterialRef Colour(engine::Color color, engine::Color emission) { return content::ColourMaterial(color, emission); }

}  // namespace game::prefabs
