// The component types every level file can use: physics shapes and bodies, renderers, the
// navigation bake's sources and links, and the game's own per-level records.
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/behaviours/effects/Spin.h"
#include "game/levels/ComponentRegistry.h"
#include "game/look/LevelThemes.h"
#include "game/look/SharedLook.h"
#include "game/progress/LevelProgressLink.h"
#include "game/progress/LevelProgress.h"
#include "game/progress/LevelsVariables.h"

#include <map>
#include <mutex>

namespace game::content {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

ComponentApplier ParseBoxCollider(ComponentArgs& a) {
    const Vec3 center = a.Vector3("center", Vec3(0.0f), Help("the box's centre in the object's space"));
    const Vec3 size = a.Vector3("size", Vec3(1.0f), Help("the box's edges in the object's space (metres, before its scale)").AtLeast(0));
    const bool trigger = a.Bool("isTrigger", false, Help("reports touches and stops nothing"));
    return [=](GameObject* o, const BuildContext&) {
        auto* c = o->AddComponent<engine::BoxCollider>();
        c->SetCenter(center);
        c->SetSize(size);
        c->SetIsTrigger(trigger);
    };
}

ComponentApplier ParseSphereCollider(ComponentArgs& a) {
    const Vec3 center = a.Vector3("center", Vec3(0.0f), Help("the sphere's centre in the object's space"));
    const float radius = a.Float("radius", 0.5f, Help("metres, before the object's scale").Above(0));
    const bool trigger = a.Bool("isTrigger", false, Help("reports touches and stops nothing"));
    return [=](GameObject* o, const BuildContext&) {
        auto* c = o->AddComponent<engine::SphereCollider>();
        c->SetCenter(center);
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
    };
}

ComponentApplier ParseCapsuleCollider(ComponentArgs& a) {
    const Vec3 center = a.Vector3("center", Vec3(0.0f), Help("the capsule's centre in the object's space"));
    const float radius = a.Float("radius", 0.5f, Help("metres, before the object's scale").Above(0));
    const float height = a.Float("height", 2.0f, Help("end to end, the round ends included (metres)").AtLeast(0));
    const int direction = a.Choice<int>("direction", 1, {{"x", 0}, {"y", 1}, {"z", 2}},
                                        Help("the local axis the capsule stands along"));
    const bool trigger = a.Bool("isTrigger", false, Help("reports touches and stops nothing"));
    return [=](GameObject* o, const BuildContext&) {
        auto* c = o->AddComponent<engine::CapsuleCollider>();
        c->SetCenter(center);
        c->SetRadius(radius);
        c->SetHeight(height);
        c->SetDirection(direction);
        c->SetIsTrigger(trigger);
    };
}

ComponentApplier ParseRigidbody(ComponentArgs& a) {
    const float mass = a.Float("mass", 1.0f, Help("kilograms").Above(0));
    const bool kinematic = a.Bool("isKinematic", false, Help("moved by its behaviours, not by forces"));
    const bool gravity = a.Bool("useGravity", true, Help("falls when not kinematic"));
    const float drag = a.Float("drag", 0.0f, Help("how fast its motion dies away").AtLeast(0));
    const float angularDrag = a.Float("angularDrag", 0.05f, Help("how fast its spin dies away").AtLeast(0));
    using C = engine::RigidbodyConstraints;
    C constraints = C::None;
    static const std::map<std::string, C, std::less<>> names = {
        {"freezePositionX", C::FreezePositionX}, {"freezePositionY", C::FreezePositionY},
        {"freezePositionZ", C::FreezePositionZ}, {"freezeRotationX", C::FreezeRotationX},
        {"freezeRotationY", C::FreezeRotationY}, {"freezeRotationZ", C::FreezeRotationZ},
        {"freezePosition", C::FreezePosition},   {"freezeRotation", C::FreezeRotation},
        {"freezeAll", C::FreezeAll}};
    const FieldNote constraintsNote = Help("freezePositionX/Y/Z, freezeRotationX/Y/Z, freezePosition, freezeRotation, freezeAll");
    for (const std::string& s : a.Strings("constraints", constraintsNote)) {
        auto it = names.find(s);
        if (it == names.end()) {
            a.Error("constraints", "unknown Rigidbody constraint \"" + s +
                                       "\"; use freezePositionX/Y/Z, freezeRotationX/Y/Z, freezePosition, "
                                       "freezeRotation or freezeAll");
            continue;
        }
        constraints = constraints | it->second;
    }
    return [=](GameObject* o, const BuildContext&) {
        auto* b = o->AddComponent<engine::Rigidbody>();
        b->SetMass(mass > 0.0f ? mass : 1.0f);
        b->SetIsKinematic(kinematic);
        b->SetUseGravity(gravity);
        b->SetDrag(drag);
        b->SetAngularDrag(angularDrag);
        b->SetConstraints(constraints);
    };
}

engine::MeshRef MeshByName(const std::string& name) {
    if (name == "box") return engine::Mesh::Box();
    if (name == "sphere") return engine::Mesh::Sphere();
    if (name == "capsule") return engine::Mesh::Capsule();
    if (name == "cylinder") return engine::Mesh::Cylinder();
    if (name == "disc") return engine::Mesh::Disc();
    if (name == "plane") return engine::Mesh::Plane();
    if (name == "quad") return engine::Mesh::Quad();
    if (name == "cone") return engine::Mesh::Cone();
    if (name == "torus") return engine::Mesh::Torus();
    if (name == "icosphere") return engine::Mesh::Icosphere();
    return nullptr;
}

constexpr FieldNote kEmission = Help("the glow of a colour material (a named material keeps its own)");

ComponentApplier ParseMeshRenderer(ComponentArgs& a) {
    a.Require("mesh");
    const std::string meshName =
        a.String("mesh", "", Help("box, sphere, capsule, cylinder, disc, plane, quad, cone, torus or icosphere"));
    engine::MeshRef mesh = meshName.empty() ? nullptr : MeshByName(meshName);
    if (!meshName.empty() && !mesh) {
        a.Error("mesh", "unknown mesh \"" + meshName +
                            "\"; use box, sphere, capsule, cylinder, disc, plane, quad, cone, torus or icosphere");
    }
    engine::MaterialRef material;
    const nlohmann::json* m =
        a.Raw("material", Help("a shared material by name (obstacle1, sideWalls, danger, ...) or a colour; white when absent").Shape("material name or colour"));
    const bool named = m && m->is_string() && !m->get<std::string>().empty() && m->get<std::string>()[0] != '#';
    if (named) {
        const std::string name = m->get<std::string>();
        material = NamedMaterial(name);
        if (!material) {
            std::string known;
            for (const std::string& n : NamedMaterialNames()) known += (known.empty() ? "" : ", ") + n;
            a.Error("material", "unknown material \"" + name + "\"; use one of " + known + ", or a colour");
        }
        if (a.Raw("emission", kEmission)) {
            a.Error("emission", "\"emission\" goes with a colour material; a named material keeps its own glow");
        }
    } else {
        const Color c = m ? a.Colour("material", Color::White()) : Color::White();
        const Color glow = a.Colour("emission", Color::Black(), kEmission);
        material = ColourMaterial(c, glow);
    }
    if (!material) material = NamedMaterial("white");
    const bool castShadows = a.Bool("castShadows", true, Help("throws a shadow"));
    const bool receiveShadows = a.Bool("receiveShadows", true, Help("shows the shadows thrown on it"));
    return [=](GameObject* o, const BuildContext&) {
        auto* r = o->AddComponent<engine::MeshRenderer>(mesh ? mesh : engine::Mesh::Box(), material);
        r->castShadows = castShadows;
        r->receiveShadows = receiveShadows;
    };
}

ComponentApplier ParseNavMeshSource(ComponentArgs& a) {
    using K = engine::NavMeshSourceKind;
    const K kind = a.Choice<K>("kind", K::Walkable, {{"walkable", K::Walkable}, {"obstacle", K::Obstacle}},
                               Help("ground the guards walk on, or ground cut out of it"));
    const Vec3 center = a.Vector3("center", Vec3(0.0f), Help("the box's centre in the object's space"));
    const Vec3 size = a.Vector3("size", Vec3(1.0f), Help("the box's edges in the object's space").AtLeast(0));
    return [=](GameObject* o, const BuildContext&) { o->AddComponent<engine::NavMeshSource>(kind, center, size); };
}

// An end of an off-mesh link: an object path, or a point in the link object's local space.
struct LinkEnd {
    ObjectPath path;
    Vec3 point{0.0f};
};

LinkEnd ReadLinkEnd(ComponentArgs& a, std::string_view key) {
    LinkEnd end;
    const FieldNote note = Help("an object path, or a point [x, y, z] in the link object's space").Shape("object path or [x, y, z]");
    const nlohmann::json* v = a.Raw(key, note);
    if (!v) {
        a.Require(key);
    } else if (v->is_string()) {
        end.path = a.Path(key, note);
    } else {
        end.point = a.Vector3(key, Vec3(0.0f), note);
    }
    return end;
}

ComponentApplier ParseOffMeshLink(ComponentArgs& a) {
    const LinkEnd start = ReadLinkEnd(a, "start");
    const LinkEnd end = ReadLinkEnd(a, "end");
    const bool both = a.Bool("biDirectional", true, Help("guards may take it from either end"));
    const float cost = a.Float("cost", 1.0f, Help("how much a guard's path finding counts against taking it").AtLeast(0));
    return [=](GameObject* o, const BuildContext& ctx) {
        auto* l = o->AddComponent<engine::OffMeshLink>();
        if (GameObject* s = ctx.Resolve(start.path)) l->startTransform = s->transform();
        if (GameObject* e = ctx.Resolve(end.path)) l->endTransform = e->transform();
        l->startPoint = start.point;
        l->endPoint = end.point;
        l->biDirectional = both;
        l->cost = cost;
    };
}

ComponentApplier ParseLevelsVariables(ComponentArgs& a) {
    const std::vector<ObjectPath> kids = a.Paths("allKids", Help("the level's kids"));
    const std::vector<ObjectPath> spots =
        a.Paths("allKidsPosRefs", Help("where each kid stands (entry i for kid i); at least as many as the kids"));
    return [=](GameObject* o, const BuildContext& ctx) {
        auto* v = o->AddComponent<LevelsVariables>();
        v->allKids = ctx.ResolveAll(kids);
        v->allKidsPosRefs = ctx.ResolveAll(spots);
    };
}

ComponentApplier ParseLevelProgress(ComponentArgs& a) {
    a.Require("currentProgress");
    const int progress = a.Int("currentProgress", 0, Help("the percentage of the level the trigger stands for").Within(0, 100));
    return [=](GameObject* o, const BuildContext&) { o->AddComponent<LevelProgress>()->currentProgress = progress; };
}

ComponentApplier ParseLevelProgressTriggers(ComponentArgs& a) {
    const std::vector<ObjectPath> triggers =
        a.Paths("triggers", Help("the progress triggers from start to end; the bar spreads them along their local x"));
    const ObjectPath mark = a.Path("mark100", Help("the end of the progress bar; needed with triggers"));
    if (!triggers.empty()) a.Require("mark100");
    return [=](GameObject* o, const BuildContext& ctx) {
        auto* link = o->AddComponent<LevelProgressLink>();
        link->triggers = ctx.ResolveAll(triggers);
        link->mark100 = ctx.Resolve(mark);
    };
}

ComponentApplier ParseLevelTheme(ComponentArgs& a) {
    const std::string name = a.String("theme", "", Help("the place the level is (meadow, beach, candy, ...): paints the track, "
                                                        "its strips and edges, the finish floor, the sky and the finish arch"));
    if (!FindLevelTheme(name)) {
        std::string known;
        for (const LevelTheme& t : LevelThemes()) known += std::string(known.empty() ? "" : ", ") + t.name;
        a.Error("theme", "\"theme\" must name one of the level themes: " + known);
    }
    const int variant =
        a.Int("variant", 0, Help("the time of day it is seen at: 0 day, 1 sunset, 2 dusk or 3 dawn mist").Within(0, kThemeVariants - 1));
    return [=](GameObject* o, const BuildContext&) {
        auto* look = o->AddComponent<LevelThemeLook>();
        look->theme = name;
        look->variant = variant;
    };
}

ComponentApplier ParseSpin(ComponentArgs& a) {
    const Vec3 axis = a.Vector3("axis", Vec3(0.0f, 1.0f, 0.0f), Help("the local axis it turns about"));
    const float speed = a.Float("degreesPerSecond", 120.0f, Help("the turn rate; negative turns the other way"));
    const float bob = a.Float("bobHeight", 0.0f, Help("how far it bobs up and down (metres)"));
    return [=](GameObject* o, const BuildContext&) {
        auto* s = o->AddComponent<Spin>();
        s->axis = axis;
        s->degreesPerSecond = speed;
        s->bobHeight = bob;
    };
}

}  // namespace

void RegisterBuiltinComponentTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterComponentType("BoxCollider", ParseBoxCollider);
        RegisterComponentType("SphereCollider", ParseSphereCollider);
        RegisterComponentType("CapsuleCollider", ParseCapsuleCollider);
        RegisterComponentType("Rigidbody", ParseRigidbody);
        RegisterComponentType("MeshRenderer", ParseMeshRenderer);
        RegisterComponentType("NavMeshSource", ParseNavMeshSource);
        RegisterComponentType("OffMeshLink", ParseOffMeshLink);
        RegisterComponentType("LevelsVariables", ParseLevelsVariables);
        RegisterComponentType("LevelProgress", ParseLevelProgress);
        RegisterComponentType("LevelProgressTriggers", ParseLevelProgressTriggers);
        RegisterComponentType("Spin", ParseSpin);
        RegisterComponentType("LevelTheme", ParseLevelTheme);
    });
}

}  // namespace game::content
