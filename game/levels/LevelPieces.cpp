/*
 * Builds the stock objects of a level from simple meshes, colliders and named materials, and
 * registers a builder for each under a template name. Registration only hands over the builders; a
 * builder makes its root under the parent it is given and returns that root. Block and Trigger
 * make the roots that several pieces share, and Part hangs mesh children on a root. Positions and
 * sizes of parts are local to the root, so a piece moves and scales as a whole.
 */
#include "game/levels/LevelPieces.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/behaviours/effects/Spin.h"
#include "game/look/SharedLook.h"

#include <string>

namespace game::content {

namespace {
// Taps ignore this layer (it is left out of the default ray cast layers).
constexpr int kIgnoreRaycastLayer = 2;
}  // namespace

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

namespace {

// The lookup comes first, so a name already taken keeps its template and the builder given here is
// dropped. A richer version therefore has to be registered before these pieces are.
void RegisterIfMissing(const std::string& name, engine::Template::Builder builder) {
    if (engine::Templates::Get(name)) return;
    engine::Templates::Register(engine::MakeTemplate(name, std::move(builder)));
}

// Adds no collider: parts are for show, and contact is left to the root. The renderer is returned
// so that a caller can still change its shadow setting.
engine::MeshRenderer* Part(Transform* parent, const char* name, const engine::MeshRef& mesh, const char* material,
                           Vec3 position, Vec3 scale, Vec3 euler = Vec3(0.0f)) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(position);
    o->transform()->SetLocalScale(scale);
    o->transform()->SetLocalEulerAngles(euler);
    return o->AddComponent<engine::MeshRenderer>(mesh, NamedMaterial(material));
}

// Mesh and collider both keep their default size here; the measures come from the scale the level
// file gives the object.
GameObject* Block(Transform* parent, const char* name, const char* material, engine::NavMeshSourceKind kind) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<engine::MeshRenderer>(engine::Mesh::Box(), NamedMaterial(material));
    o->AddComponent<engine::BoxCollider>();
    o->AddComponent<engine::NavMeshSource>(kind);
    return o;
}

// Callers pass a centre half the height up, so the volume stands on the object's origin: a height
// of 4 with its centre at 2 covers y from 0 to 4.
GameObject* Trigger(Transform* parent, const char* name, const char* tag, Vec3 size, Vec3 center) {
    GameObject* o = GameObject::Create(name, parent);
    o->tag = tag;
    o->layer = kIgnoreRaycastLayer;  // a tap goes through trigger volumes to the ground
    auto* c = o->AddComponent<engine::BoxCollider>();
    c->SetSize(size);
    c->SetCenter(center);
    c->SetIsTrigger(true);
    return o;
}

// Not built through Trigger, so the coin is not put on the layer that taps ignore.
GameObject* Coin(Transform* parent) {
    GameObject* o = GameObject::Create("coin", parent);
    o->tag = "coin";
    auto* c = o->AddComponent<engine::SphereCollider>();
    c->SetRadius(0.6f);
    c->SetIsTrigger(true);
    engine::MeshRenderer* face = Part(o->transform(), "coinMesh", engine::Mesh::Disc(), "coin", Vec3(0.0f), Vec3(1.1f, 1.1f, 1.4f));
    face->castShadows = true;
    auto* spin = o->AddComponent<Spin>();
    // A full turn takes 360 / 150 = 2.4 seconds.
    spin->degreesPerSecond = 150.0f;
    spin->bobHeight = 0.12f;
    return o;
}

// The level file's object name carries the multiplier. An object left as "gate" is not reported by
// the gate check in LevelRules, because that name does not end in x.
GameObject* Gate(Transform* parent) {
    GameObject* o = Trigger(parent, "gate", "Untagged", Vec3(6.4f, 4.0f, 0.6f), Vec3(0.0f, 2.0f, 0.0f));
    Part(o->transform(), "postLeft", engine::Mesh::Cylinder(), "gateFrame", Vec3(-3.2f, 1.7f, 0.0f), Vec3(0.45f, 1.7f, 0.45f));
    Part(o->transform(), "postRight", engine::Mesh::Cylinder(), "gateFrame", Vec3(3.2f, 1.7f, 0.0f), Vec3(0.45f, 1.7f, 0.45f));
    // The width is the 6.4 between the post centres plus one post's 0.45, so the bar ends level
    // with the outer sides of the posts, at x = -3.425 and 3.425.
    Part(o->transform(), "bar", engine::Mesh::Box(), "gateFrame", Vec3(0.0f, 3.5f, 0.0f), Vec3(6.85f, 0.45f, 0.45f));
    engine::MeshRenderer* panel =
        Part(o->transform(), "panel", engine::Mesh::Box(), "gatePanel", Vec3(0.0f, 1.65f, 0.0f), Vec3(6.0f, 3.3f, 0.08f));
    panel->castShadows = false;
    Part(o->transform(), "lampLeft", engine::Mesh::Sphere(), "smallDot", Vec3(-3.2f, 3.65f, 0.0f), Vec3(0.6f));
    Part(o->transform(), "lampRight", engine::Mesh::Sphere(), "smallDot", Vec3(3.2f, 3.65f, 0.0f), Vec3(0.6f));
    return o;
}

GameObject* FinishLine(Transform* parent) {
    // The trigger is 20 wide over a 14 wide band, so it reaches 3 past the squares on each side.
    // CheckLevelRules looks for this tag and reports a level without it.
    GameObject* o = Trigger(parent, "Finish", "Finish", Vec3(20.0f, 4.0f, 1.2f), Vec3(0.0f, 2.0f, 0.0f));
    // A chequered band across a 14 m track: two rows of squares.
    const int squares = 14;
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < squares; ++i) {
            // Adding the row shifts the pattern by one square: at i = 0, row 0 is dark and row 1
            // is light. Centres run from x = -6.5 to 6.5, so the squares cover -7 to 7.
            const bool dark = (i + row) % 2 == 0;
            engine::MeshRenderer* r =
                Part(o->transform(), "square", engine::Mesh::Box(), dark ? "checker" : "finish",
                     Vec3(-6.5f + float(i), 0.03f, -0.5f + float(row)), Vec3(1.0f, 0.06f, 1.0f));
            r->castShadows = false;
        }
    }
    Part(o->transform(), "poleLeft", engine::Mesh::Cylinder(), "white", Vec3(-7.4f, 2.2f, 0.0f), Vec3(0.3f, 2.2f, 0.3f));
    Part(o->transform(), "poleRight", engine::Mesh::Cylinder(), "white", Vec3(7.4f, 2.2f, 0.0f), Vec3(0.3f, 2.2f, 0.3f));
    Part(o->transform(), "banner", engine::Mesh::Box(), "checker", Vec3(0.0f, 4.2f, 0.0f), Vec3(15.1f, 0.9f, 0.12f));
    // Set forward so its front lies at z = -0.095, ahead of the banner's at -0.06; at the same
    // depth the two faces would flicker.
    Part(o->transform(), "bannerStripe", engine::Mesh::Box(), "finish", Vec3(0.0f, 4.2f, -0.07f), Vec3(14.2f, 0.45f, 0.05f));
    return o;
}

GameObject* KidSpot(Transform* parent) {
    GameObject* o = GameObject::Create("kidSpot", parent);
    // The turn of 90 degrees about x lays the upright disc flat, and the small lift keeps it from
    // sharing a plane with the ground.
    engine::MeshRenderer* r = Part(o->transform(), "mark", engine::Mesh::Disc(), "white", Vec3(0.0f, 0.03f, 0.0f),
                                   Vec3(1.2f, 1.2f, 0.5f), Vec3(90.0f, 0.0f, 0.0f));
    r->castShadows = false;
    return o;
}

}  // namespace

// The loader reports template names it does not know, so this has to run before a level that uses
// these names is loaded.
void RegisterLevelPieceTemplates() {
    using K = engine::NavMeshSourceKind;
    RegisterIfMissing("ground", [](Transform* p) { return Block(p, "ground", "obstacle1", K::Walkable); });
    RegisterIfMissing("groundInner", [](Transform* p) { return Block(p, "groundInner", "obstacle2", K::Walkable); });
    RegisterIfMissing("sideWall", [](Transform* p) { return Block(p, "sideWall", "sideWalls", K::Obstacle); });
    RegisterIfMissing("block", [](Transform* p) {
        GameObject* o = Block(p, "block", "obstacle2", K::Obstacle);
        o->tag = "obstacle";
        return o;
    });
    // No collider and no navigation source, so studs neither block anything nor shape the walkable
    // area.
    RegisterIfMissing("stud", [](Transform* p) {
        GameObject* o = GameObject::Create("stud", p);
        o->AddComponent<engine::MeshRenderer>(engine::Mesh::Cylinder(), NamedMaterial("smallDot"));
        o->transform()->SetLocalScale(Vec3(0.5f, 0.06f, 0.5f));
        return o;
    });
    RegisterIfMissing("coin", Coin);
    RegisterIfMissing("multiplierGate", Gate);
    RegisterIfMissing("finishLine", FinishLine);
    RegisterIfMissing("levelEndTrigger", [](Transform* p) {
        return Trigger(p, "levelend", "levelend", Vec3(20.0f, 6.0f, 1.0f), Vec3(0.0f, 3.0f, 0.0f));
    });
    RegisterIfMissing("confettiTrigger", [](Transform* p) {
        return Trigger(p, "showconfetti", "showconfetti", Vec3(20.0f, 6.0f, 1.0f), Vec3(0.0f, 3.0f, 0.0f));
    });
    RegisterIfMissing("progressTrigger", [](Transform* p) {
        // The bar spreads its triggers along their local x, so they sit under a parent turned
        // to run x down the track ([0, -90, 0]): thin along x, across the track along z.
        return Trigger(p, "progress", "levelprogress", Vec3(0.6f, 8.0f, 24.0f), Vec3(0.0f, 4.0f, 0.0f));
    });
    RegisterIfMissing("kidSpot", KidSpot);
}

}  // namespace game::content
