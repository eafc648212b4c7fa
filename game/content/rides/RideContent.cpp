/*
 * Builds the ferry and the turning bridge as templates and reads their settings from level files.
 * Each builder puts the moving behaviour on the root, makes the carried deck or span, the landing
 * posts and the ride link beneath it, and hands the behaviour references to them. Each parser
 * reads its values first and returns an applier that later finds the behaviour on the built
 * object, copies the values in and calls Lay(). The applier therefore has to run on an object
 * whose template is already built, or the behaviour it adds lacks those references.
 */
#include "game/content/rides/RideContent.h"

#include "engine/core/Template.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/behaviours/hazards/MovingPlatform.h"
#include "game/behaviours/hazards/TurningBridge.h"
#include "game/levels/ComponentRegistry.h"
#include "game/look/RigPalette.h"

#include <string>

namespace game::rides {

using engine::Color;
using engine::GameObject;
using engine::MaterialRef;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Transform;
using engine::Vec3;
using enemies::MovingPlatform;
using enemies::TurningBridge;

namespace {

constexpr float kDeckSide = 2.6f;
// Deck and span boxes are centred half of this below their origin, so they fill y from -0.3 to 0
// and the walking surface stays at the object's own height.
constexpr float kDeckThickness = 0.3f;

// Returns the renderer rather than the object, so that a caller can keep it and change its
// material later, as is done for the lamps.
MeshRenderer* Part(Transform* parent, const char* name, const engine::MeshRef& mesh, const MaterialRef& material,
                   Vec3 position, Vec3 scale, Vec3 euler = Vec3(0.0f)) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(position);
    o->transform()->SetLocalScale(scale);
    o->transform()->SetLocalEulerAngles(euler);
    return o->AddComponent<MeshRenderer>(mesh, material);
}

MaterialRef Planks() { return rigs::Paint("ridePlanks", Color::Hex(0xC98B4E)); }
MaterialRef Rim() { return rigs::Paint("rideRim", Color::Hex(0xFFF3DC)); }
MaterialRef Pole() { return rigs::Paint("ridePole", Color::Hex(0x7A4E2D)); }
// Both rides use this pair: the first for a docked ferry or a lined-up bridge, the second for one
// that is away or turned.
MaterialRef LampDocked() { return rigs::Glow("rideLampGo", Color::Hex(0x3FE37A), 1.4f); }
MaterialRef LampAway() { return rigs::Glow("rideLampWait", Color::Hex(0xFF8A2A), 0.9f); }
MaterialRef ArrowLook() { return rigs::Glow("rideArrow", Color::Hex(0xFFD23F), 0.6f); }

// A post with a lamp on top, beside a landing.
GameObject* LandingPost(Transform* parent, const char* name, MeshRenderer*& lamp) {
    // The lamp's renderer goes back through the reference parameter, while the post itself is the
    // return value. Every lamp starts with the away look.
    GameObject* post = GameObject::Create(name, parent);
    Part(post->transform(), "pole", Mesh::Cylinder(), Pole(), Vec3(0.0f, 0.9f, 0.0f), Vec3(0.22f, 0.9f, 0.22f));
    lamp = Part(post->transform(), "lamp", Mesh::Sphere(), LampAway(), Vec3(0.0f, 2.0f, 0.0f), Vec3(0.55f));
    return post;
}

GameObject* BuildFerry(Transform* parent) {
    GameObject* root = GameObject::Create("Ferry", parent);
    // The behaviour sits on the root and the deck is a separate child, so the deck can travel
    // while the root, posts and rails stay put.
    auto* ferry = root->AddComponent<MovingPlatform>();
    ferry->deckHalfLength = kDeckSide * 0.5f;

    GameObject* deck = GameObject::Create("deck", root->transform());
    auto* body = deck->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, so the physics step does not push the deck or let it fall; it
    // moves only when code moves it.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* box = deck->AddComponent<engine::BoxCollider>();
    box->SetCenter(Vec3(0.0f, -kDeckThickness * 0.5f, 0.0f));
    box->SetSize(Vec3(kDeckSide, kDeckThickness, kDeckSide));
    Part(deck->transform(), "planks", Mesh::Box(), Planks(), Vec3(0.0f, -kDeckThickness * 0.5f, 0.0f),
         Vec3(kDeckSide, kDeckThickness, kDeckSide));
    const float h = kDeckSide * 0.5f;
    // The first two strips run along x at the z edges, the other two along z at the x edges. Each
    // centre is half a strip's width in from the edge, 1.3 - 0.08 = 1.22 m, so the outer faces are
    // flush with the deck.
    for (int i = 0; i < 4; ++i) {
        const bool alongX = i < 2;
        const float s = (i % 2 == 0) ? -1.0f : 1.0f;
        Part(deck->transform(), "rim", Mesh::Box(), Rim(), alongX ? Vec3(0.0f, 0.04f, s * (h - 0.08f)) : Vec3(s * (h - 0.08f), 0.04f, 0.0f),
             alongX ? Vec3(kDeckSide, 0.12f, 0.16f) : Vec3(0.16f, 0.12f, kDeckSide));
    }
    // Spans y from -0.6 to -0.3, so its top meets the underside of the planks, and it is inset
    // 0.15 m on each side.
    Part(deck->transform(), "float", Mesh::Box(), Pole(), Vec3(0.0f, -0.45f, 0.0f), Vec3(kDeckSide - 0.3f, 0.3f, kDeckSide - 0.3f));
    // The arrow is a parent of its own, so turning it about the deck's centre swings the head, 0.8
    // m out, round with it.
    GameObject* arrow = GameObject::Create("arrow", deck->transform());
    arrow->transform()->SetLocalPosition(Vec3(0.0f, 0.03f, 0.0f));
    // A flat cone laid along the arrow's forward (+z).
    Part(arrow->transform(), "head", Mesh::Cone(), ArrowLook(), Vec3(0.0f, 0.0f, 0.8f), Vec3(1.1f, 0.7f, 0.06f),
         Vec3(90.0f, 0.0f, 0.0f));
    ferry->deck = deck;
    ferry->arrow = arrow;

    MeshRenderer* lampA = nullptr;
    MeshRenderer* lampB = nullptr;
    // Posts and lamps are listed in the same order, A then B, so one index means the same landing
    // in both. The lamps can be listed only after this line, since LandingPost fills in the two
    // pointers.
    ferry->posts = {LandingPost(root->transform(), "postA", lampA), LandingPost(root->transform(), "postB", lampB)};
    ferry->lamps = {lampA, lampB};
    ferry->lampDocked = LampDocked();
    ferry->lampAway = LampAway();

    // Left empty here; the behaviour gets it together with the material for the guides.
    GameObject* rails = GameObject::Create("rails", root->transform());
    ferry->guides = rails;
    ferry->guideMaterial = Rim();

    GameObject* linkObj = GameObject::Create("rideLink", root->transform());
    auto* link = linkObj->AddComponent<engine::OffMeshLink>();
    link->carried = true;
    ferry->link = link;
    return root;
}

GameObject* BuildTurningBridge(Transform* parent) {
    GameObject* root = GameObject::Create("TurningBridge", parent);
    auto* bridge = root->AddComponent<TurningBridge>();
    Part(root->transform(), "pivot", Mesh::Cylinder(), Pole(), Vec3(0.0f, -0.75f, 0.0f), Vec3(1.6f, 0.6f, 1.6f));

    // The span is built a metre long; the bridge stretches it to its length.
    GameObject* span = GameObject::Create("span", root->transform());
    auto* body = span->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* box = span->AddComponent<engine::BoxCollider>();
    box->SetCenter(Vec3(0.0f, -kDeckThickness * 0.5f, 0.0f));
    // One metre long in z, like the planks and rails, so that stretching the span keeps collider
    // and look the same length.
    box->SetSize(Vec3(2.4f, kDeckThickness, 1.0f));
    Part(span->transform(), "planks", Mesh::Box(), Planks(), Vec3(0.0f, -kDeckThickness * 0.5f, 0.0f), Vec3(2.4f, kDeckThickness, 1.0f));
    // The rails' outer faces lie at 1.14 + 0.07 = 1.21 m, just outside the planks' edge at 1.2 m,
    // so the two side faces do not coincide.
    for (float x : {-1.14f, 1.14f}) {
        Part(span->transform(), "rail", Mesh::Box(), Rim(), Vec3(x, 0.12f, 0.0f), Vec3(0.14f, 0.26f, 1.0f));
    }
    // Centred a little above the surface, it stands 1.5 cm proud of the planks, so the two tops do
    // not flicker against each other.
    Part(span->transform(), "stripe", Mesh::Box(), ArrowLook(), Vec3(0.0f, 0.005f, 0.0f), Vec3(0.3f, 0.02f, 0.96f));
    bridge->span = span;

    MeshRenderer* lampA = nullptr;
    MeshRenderer* lampB = nullptr;
    bridge->posts = {LandingPost(root->transform(), "postA", lampA), LandingPost(root->transform(), "postB", lampB)};
    // Same order as the posts, and read only once both LandingPost calls have set the pointers.
    bridge->lamps = {lampA, lampB};
    bridge->lampAligned = LampDocked();
    bridge->lampTurned = LampAway();

    GameObject* linkObj = GameObject::Create("rideLink", root->transform());
    auto* link = linkObj->AddComponent<engine::OffMeshLink>();
    link->carried = true;
    bridge->link = link;
    return root;
}

content::ComponentApplier ParseTurningBridge(content::ComponentArgs& a) {
    const float length = a.Float("length", 8.0f, content::Help("end to end (metres): the gap and a little of each bank").Above(0));
    const float step = a.Float("stepDegrees", 90.0f, content::Help("how far each turn goes (degrees); 180 must be a whole number of them").Within(1, 180));
    const float turn = a.Float("turnSeconds", 1.5f, content::Help("seconds one turn takes").Above(0));
    const float rest = a.Float("restSeconds", 1.5f, content::Help("seconds it rests after a turn that leaves it turned away").AtLeast(0));
    const float aligned = a.Float("alignedSeconds", 3.5f, content::Help("seconds it rests each time it lines up with the way (lamps green)").AtLeast(0));
    const float start = a.Float("startDegrees", 0.0f, content::Help("how far round it starts (0: lined up with the way, its local z)").Within(0, 360));
    // The values are captured by copy, because the applier can run after the arguments are gone.
    return [=](GameObject* o, const content::BuildContext&) {
        // A behaviour already on the object or below it is reused, which keeps the span, posts,
        // lamps and link its builder gave it. A new one is added only when none is found.
        auto* c = o->GetComponent<TurningBridge>();
        if (!c) c = o->GetComponentInChildren<TurningBridge>(true);
        if (!c) c = o->AddComponent<TurningBridge>();
        c->length = length;
        c->stepDegrees = step;
        c->turnSeconds = turn;
        c->restSeconds = rest;
        c->alignedSeconds = aligned;
        c->startDegrees = start;
        // Must stay after the assignments above, as it lays the bridge out from them.
        c->Lay();  // now, so the bake and the level checker see the ride
    };
}

content::ComponentApplier ParseMovingPlatform(content::ComponentArgs& a) {
    a.Require("path");
    const content::ObjectPath path = a.Path(
        "path", content::Help("the path it shuttles along (a path.* template or an object with a TweenPath, laid out before "
                              "it): it docks at the first and the last corner"));
    const float speed = a.Float("speed", 1.2f, content::Help("metres a second between the docks (it eases in and out)").Above(0));
    const float dockSeconds = a.Float("dockSeconds", 3.0f, content::Help("seconds it waits at each dock").AtLeast(0));
    const int startEnd = a.Int("startEnd", 0, content::Help("the dock it starts at: 0 the path's first corner, 1 its last").Within(0, 1));
    return [=](GameObject* o, const content::BuildContext& ctx) {
        auto* c = o->GetComponent<MovingPlatform>();
        if (!c) c = o->GetComponentInChildren<MovingPlatform>(true);
        if (!c) c = o->AddComponent<MovingPlatform>();
        // Resolved here and not while parsing, because the build context that turns the path's
        // name into an object is passed only to the applier.
        c->path = ctx.Resolve(path);
        c->speed = speed;
        c->dockSeconds = dockSeconds;
        c->startEnd = startEnd;
        // Laid now, so the bake (and the level checker, which wakes nothing) sees the ride.
        c->Lay();
    };
}

}  // namespace

// The template names are what level files ask for, and the component names pick the parser for an
// object's settings, so renaming either breaks existing levels.
void RegisterRideContent() {
    engine::Templates::Register(engine::MakeTemplate(kFerryTemplate, [](Transform* p) { return BuildFerry(p); }));
    engine::Templates::Register(engine::MakeTemplate(kTurningBridgeTemplate, [](Transform* p) { return BuildTurningBridge(p); }));
    content::RegisterComponentType("MovingPlatform", ParseMovingPlatform);
    content::RegisterComponentType("TurningBridge", ParseTurningBridge);
}

}  // namespace game::rides
