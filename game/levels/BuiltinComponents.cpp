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

// Shows the pattern the parsers here share: read and check every field now, then return a function
// that adds the component later. A bad value is recorded through Error and parsing goes on, so one
// pass can report several mistakes.
ComponentApplier ParseBoxCollider(ComponentArgs& a) {
    const Vec3 center = a.Vector3("center", Vec3(0.0f));
    const Vec3 size = a.Vector3("size", Vec3(1.0f));
    const bool trigger = a.Bool("isTrigger", false);
    // Zero is accepted, so a flat box such as [4, 0, 4] passes, while [4, -1, 4] is reported.
    if (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) a.Error("size", "BoxCollider size must not be negative");
    // Captures by value, because the locals are gone by the time the applier runs.
    return [=](GameObject* o, const BuildContext&) {
        auto* c = o->AddComponent<engine::BoxCollider>();
        c->SetCenter(center);
        c->SetSize(size);
        c->SetIsTrigger(trigger);
    };
}

ComponentApplier ParseSphereCollider(ComponentArgs& a) {
    const Vec3 center = a.Vector3("center", Vec3(0.0f));
    const float radius = a.Float("radius", 0.5f);
    const bool trigger = a.Bool("isTrigger", false);
    // Unlike a box side, a radius of 0 is refused as well.
    if (radius <= 0.0f) a.Error("radius", "SphereCollider radius must be above 0");
    return [=](GameObject* o, const BuildContext&) {
        auto* c = o->AddComponent<engine::SphereCollider>();
        c->SetCenter(center);
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
    };
}

ComponentApplier ParseCapsuleCollider(ComponentArgs& a) {
    const Vec3 center = a.Vector3("center", Vec3(0.0f));
    const float radius = a.Float("radius", 0.5f);
    const float height = a.Float("height", 2.0f);
    // The file names an axis by letter and the collider takes its index. Left out, the direction
    // is 1, the y axis, which gives an upright capsule.
    const int direction = a.Choice<int>("direction", 1, {{"x", 0}, {"y", 1}, {"z", 2}});
    const bool trigger = a.Bool("isTrigger", false);
    if (radius <= 0.0f) a.Error("radius", "CapsuleCollider radius must be above 0");
    return [=](GameObject* o, const BuildContext&) {
        auto* c = o->AddComponent<engine::CapsuleCollider>();
        c->SetCenter(center);
        c->SetRadius(radius);
        c->SetHeight(height);
        c->SetDirection(direction);
        c->SetIsTrigger(trigger);
    };
}

// Reads the body's settings and folds the list of constraint names into one flag value.
ComponentApplier ParseRigidbody(ComponentArgs& a) {
    const float mass = a.Float("mass", 1.0f);
    const bool kinematic = a.Bool("isKinematic", false);
    const bool gravity = a.Bool("useGravity", true);
    const float drag = a.Float("drag", 0.0f);
    const float angularDrag = a.Float("angularDrag", 0.05f);
    if (mass <= 0.0f) a.Error("mass", "Rigidbody mass must be above 0 (kilograms)");
    using C = engine::RigidbodyConstraints;
    C constraints = C::None;
    // Built once, on the first call. It holds single-axis names as well as the combined ones; a
    // name added here also belongs in the error text below.
    static const std::map<std::string, C, std::less<>> names = {
        {"freezePositionX", C::FreezePositionX}, {"freezePositionY", C::FreezePositionY},
        {"freezePositionZ", C::FreezePositionZ}, {"freezeRotationX", C::FreezeRotationX},
        {"freezeRotationY", C::FreezeRotationY}, {"freezeRotationZ", C::FreezeRotationZ},
        {"freezePosition", C::FreezePosition},   {"freezeRotation", C::FreezeRotation},
        {"freezeAll", C::FreezeAll}};
    // Each known name is OR-ed into the flags, so order and repeats make no difference. For
    // ["freezePositionX", "freezeRotationY"] the result carries both flags.
    for (const std::string& s : a.Strings("constraints")) {
        auto it = names.find(s);
        if (it == names.end()) {
            a.Error("constraints", "unknown Rigidbody constraint \"" + s +
                                       "\"; use freezePositionX/Y/Z, freezeRotationX/Y/Z, freezePosition, "
                                       "freezeRotation or freezeAll");
            // Only the unknown name is dropped; the other names in the list still count.
            continue;
        }
        constraints = constraints | it->second;
    }
    return [=](GameObject* o, const BuildContext&) {
        auto* b = o->AddComponent<engine::Rigidbody>();
        // A mass of 0 or less was reported above, yet the applier can still run, so it puts 1 in
        // place of the bad number.
        b->SetMass(mass > 0.0f ? mass : 1.0f);
        b->SetIsKinematic(kinematic);
        b->SetUseGravity(gravity);
        b->SetDrag(drag);
        b->SetAngularDrag(angularDrag);
        b->SetConstraints(constraints);
    };
}

// Matches the exact lower-case name. Null means the name is unknown, and ParseMeshRenderer turns
// that into an error whose list of names has to be kept in step with this one.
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

ComponentApplier ParseMeshRenderer(ComponentArgs& a) {
    // Reports a missing mesh by itself. The empty name that String then gives is passed over
    // below, so the same mistake does not bring a second message.
    a.Require("mesh");
    const std::string meshName = a.String("mesh", "");
    engine::MeshRef mesh = meshName.empty() ? nullptr : MeshByName(meshName);
    if (!meshName.empty() && !mesh) {
        a.Error("mesh", "unknown mesh \"" + meshName +
                            "\"; use box, sphere, capsule, cylinder, disc, plane, quad, cone, torus or icosphere");
    }
    engine::MaterialRef material;
    const nlohmann::json* m = a.Raw("material");
    // A non-empty string that does not start with # is a material name: "white" is looked up,
    // while "#FF8800" or [1, 0.5, 0] goes to the colour branch. An empty string goes there too and
    // is reported as a bad colour.
    const bool named = m && m->is_string() && !m->get<std::string>().empty() && m->get<std::string>()[0] != '#';
    if (named) {
        const std::string name = m->get<std::string>();
        material = NamedMaterial(name);
        if (!material) {
            std::string known;
            // The list of valid names is gathered only when the lookup has failed, so the message
            // matches whatever materials exist at that time.
            for (const std::string& n : NamedMaterialNames()) known += (known.empty() ? "" : ", ") + n;
            a.Error("material", "unknown material \"" + name + "\"; use one of " + known + ", or a colour");
        }
        // Asking through Raw also marks emission as read, so the key is reported once for this
        // reason and not again as an unread one.
        if (a.Raw("emission")) {
            a.Error("emission", "\"emission\" goes with a colour material; a named material keeps its own glow");
        }
    } else {
        // Without a material field the surface is white. A malformed colour is reported by Colour
        // and becomes white as well.
        const Color c = m ? a.Colour("material", Color::White()) : Color::White();
        const Color glow = a.Colour("emission", Color::Black());
        material = ColourMaterial(c, glow);
    }
    // Covers a name that was not found: the error is already recorded and the white material takes
    // its place.
    if (!material) material = NamedMaterial("white");
    const bool castShadows = a.Bool("castShadows", true);
    const bool receiveShadows = a.Bool("receiveShadows", true);
    return [=](GameObject* o, const BuildContext&) {
        // The box stands in when the mesh was missing or unknown, both reported earlier.
        auto* r = o->AddComponent<engine::MeshRenderer>(mesh ? mesh : engine::Mesh::Box(), material);
        r->castShadows = castShadows;
        r->receiveShadows = receiveShadows;
    };
}

// Kind decides whether the volume counts as walkable or as an obstacle. The three values go
// straight to the component's constructor, not through setters as the colliders do.
ComponentApplier ParseNavMeshSource(ComponentArgs& a) {
    using K = engine::NavMeshSourceKind;
    const K kind = a.Choice<K>("kind", K::Walkable, {{"walkable", K::Walkable}, {"obstacle", K::Obstacle}});
    const Vec3 center = a.Vector3("center", Vec3(0.0f));
    const Vec3 size = a.Vector3("size", Vec3(1.0f));
    return [=](GameObject* o, const BuildContext&) { o->AddComponent<engine::NavMeshSource>(kind, center, size); };
}

// An end of an off-mesh link: an object path, or a point in the link object's local space.
struct LinkEnd {
    // Stays empty when the end was given as a point, and Resolve answers an empty path with null
    // without logging.
    ObjectPath path;
    // Stays at zero when the end was given as a path.
    Vec3 point{0.0f};
};

// Looks at the raw value first, because its JSON type decides which typed reader fits. A string
// goes to Path and anything else to Vector3, so a wrong type such as true is reported as a bad
// vector. A missing end is reported by Require.
LinkEnd ReadLinkEnd(ComponentArgs& a, std::string_view key) {
    LinkEnd end;
    const nlohmann::json* v = a.Raw(key);
    if (!v) {
        a.Require(key);
    } else if (v->is_string()) {
        end.path = a.Path(key);
    } else {
        end.point = a.Vector3(key, Vec3(0.0f));
    }
    return end;
}

// Both ends are read while parsing, but paths can only be turned into objects once the level is
// placed, so the applier does that through its context.
ComponentApplier ParseOffMeshLink(ComponentArgs& a) {
    const LinkEnd start = ReadLinkEnd(a, "start");
    const LinkEnd end = ReadLinkEnd(a, "end");
    const bool both = a.Bool("biDirectional", true);
    const float cost = a.Float("cost", 1.0f);
    return [=](GameObject* o, const BuildContext& ctx) {
        auto* l = o->AddComponent<engine::OffMeshLink>();
        // A path end sets the transform and a point end leaves it alone. With start "Ramp/Top" the
        // transform is set and startPoint is zero; with start [0, 1, 0] only startPoint carries
        // the position. A path that finds nothing also leaves the transform unset.
        if (GameObject* s = ctx.Resolve(start.path)) l->startTransform = s->transform();
        if (GameObject* e = ctx.Resolve(end.path)) l->endTransform = e->transform();
        l->startPoint = start.point;
        l->endPoint = end.point;
        l->biDirectional = both;
        l->cost = cost;
    };
}

// Both lists keep the order of the file. A path that finds no object leaves an empty reference in
// its slot, so later entries do not move up and users of the lists must expect empty ones.
ComponentApplier ParseLevelsVariables(ComponentArgs& a) {
    const std::vector<ObjectPath> kids = a.Paths("allKids");
    const std::vector<ObjectPath> spots = a.Paths("allKidsPosRefs");
    return [=](GameObject* o, const BuildContext& ctx) {
        auto* v = o->AddComponent<LevelsVariables>();
        v->allKids = ctx.ResolveAll(kids);
        v->allKidsPosRefs = ctx.ResolveAll(spots);
    };
}

// Require reports a missing field and Int then gives 0, which passes the range check, so a missing
// value brings one message and not two.
ComponentApplier ParseLevelProgress(ComponentArgs& a) {
    a.Require("currentProgress");
    const int progress = a.Int("currentProgress", 0);
    // Both ends are allowed: 0 and 100 pass, -1 and 101 are reported.
    if (progress < 0 || progress > 100) a.Error("currentProgress", "LevelProgress currentProgress is a percentage: 0 to 100");
    return [=](GameObject* o, const BuildContext&) { o->AddComponent<LevelProgress>()->currentProgress = progress; };
}

// Links the level's progress triggers with the object at the mark100 path.
ComponentApplier ParseLevelProgressTriggers(ComponentArgs& a) {
    const std::vector<ObjectPath> triggers = a.Paths("triggers");
    const ObjectPath mark = a.Path("mark100");
    // The mark is demanded only when there are triggers, so this has to come after the list is
    // read. The schema run has no triggers, and so the schema lists mark100 as optional.
    if (!triggers.empty()) a.Require("mark100");
    return [=](GameObject* o, const BuildContext& ctx) {
        auto* link = o->AddComponent<LevelProgressLink>();
        link->triggers = ctx.ResolveAll(triggers);
        link->mark100 = ctx.Resolve(mark);
    };
}

// Checks the theme name now but stores only the name and the variant number on the component, not
// a pointer to the theme found.
ComponentApplier ParseLevelTheme(ComponentArgs& a) {
    const std::string name = a.String("theme", "");
    if (!FindLevelTheme(name)) {
        std::string known;
        // The list comes from the theme table, so a new theme shows up in the message without a
        // change here.
        for (const LevelTheme& t : LevelThemes()) known += std::string(known.empty() ? "" : ", ") + t.name;
        a.Error("theme", "\"theme\" must name one of the level themes: " + known);
    }
    // Valid numbers run from 0 to kThemeVariants - 1. The message spells out the variants by hand
    // and has to change along with that constant.
    const int variant = a.Int("variant", 0);
    if (variant < 0 || variant >= kThemeVariants)
        a.Error("variant", "\"variant\" is the time of day: 0 day, 1 sunset, 2 dusk or 3 dawn mist");
    return [=](GameObject* o, const BuildContext&) {
        auto* look = o->AddComponent<LevelThemeLook>();
        look->theme = name;
        look->variant = variant;
    };
}

// The defaults turn about the y axis at 120 degrees per second, one full turn in 3 seconds, with
// no bobbing. The axis is passed on as written, without being normalised here.
ComponentApplier ParseSpin(ComponentArgs& a) {
    const Vec3 axis = a.Vector3("axis", Vec3(0.0f, 1.0f, 0.0f));
    const float speed = a.Float("degreesPerSecond", 120.0f);
    const float bob = a.Float("bobHeight", 0.0f);
    return [=](GameObject* o, const BuildContext&) {
        auto* s = o->AddComponent<Spin>();
        s->axis = axis;
        s->degreesPerSecond = speed;
        s->bobHeight = bob;
    };
}

}  // namespace

// May be called from several places or threads: call_once runs the body one time and later calls
// do nothing. It therefore does not bring back a built-in type that was unregistered afterwards.
void RegisterBuiltinComponentTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The first argument is the name under which the parser is later looked up. Registering
        // replaces an existing entry, so a parser of the same name added before this call is lost,
        // while one added after it wins.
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
