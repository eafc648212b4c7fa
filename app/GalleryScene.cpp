/*
 * Builds a display scene entirely in code, from primitive meshes, materials, particle systems and
 * a line. Registration only stores a builder; when the world runs it, the camera and sun are made
 * first and the rest is hung under one root object. Three small behaviours then animate the scene
 * each frame: one moves the camera, one turns props, one recolours a material. Materials are
 * shared handles, so a change made through one holder shows on every prop that uses it.
 */
#include "app/GalleryScene.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#if __has_include("engine/ui/GalleryUi.h") && !defined(BV_GALLERY_WITHOUT_UI)
#include "engine/ui/GalleryUi.h"
// Defined only when the UI header exists and the build has not opted out, so the gallery also
// compiles without the UI layer.
#define BV_GALLERY_HAS_UI 1
#endif

#include <cmath>

using namespace engine;

namespace {

// Circles the camera around the display, always looking at its centre.
class GalleryOrbit : public Behaviour {
public:
    Vec3 target{0.0f, 2.2f, 0.0f};
    float radius = 14.0f;
    // Added to the target's height, so the camera sits at 2.2 + 5.2 = 7.4.
    float height = 5.2f;
    float degreesPerSecond = 9.0f;
    // In degrees, with 0 on the +z side. The start at 200 puts the camera near x -4.8, z -13.2,
    // looking over the stage toward the strips that run off along +z.
    float angle = 200.0f;

    void LateUpdate() override {
        // Scaled by the frame's time, so a full circle takes 40 s at any frame rate.
        angle += degreesPerSecond * Time::deltaTime();
        float a = angle * Mathf::Deg2Rad;
        transform()->SetPosition(target + Vec3(std::sin(a) * radius, height, std::cos(a) * radius));
        transform()->LookAt(target);
    }
};

// Turns its object about an axis: the coin's spin, the torus' roll.
class Spinner : public Behaviour {
public:
    Vec3 axis{0, 1, 0};
    float degreesPerSecond = 120.0f;
    float bobHeight = 0.0f;
    float baseY = 0.0f;
    // The middle of the bob is taken here, so the object must be in place before Start; Prop sets
    // the position before a caller adds the Spinner.
    void Start() override { baseY = transform()->localPosition().y; }
    void Update() override {
        // World space keeps a tilted object turning about the upright axis; in its own space the
        // torus, tipped by 90 degrees, would turn about a level one.
        transform()->Rotate(axis, degreesPerSecond * Time::deltaTime(), Space::World);
        if (bobHeight > 0) {
            Vec3 p = transform()->localPosition();
            // Set from baseY rather than added to the last height, so it cannot drift. A coin at
            // 1.5 with a bobHeight of 0.15 moves between 1.35 and 1.65, once in about 2.9 s.
            p.y = baseY + std::sin(Time::time() * 2.2f) * bobHeight;
            transform()->SetLocalPosition(p);
        }
    }
};

// Pulses a shared material's emission: danger reads as alive.
class EmissionPulse : public Behaviour {
public:
    // The same handle the block's renderer holds; writing to it is what recolours the block.
    MaterialRef material;
    Color low = Color::Hex(0x801010), high = Color::Hex(0xFF3030);
    void Update() override {
        // Shifts the sine from -1..1 to 0..1, so the colour goes from low to high and back in
        // about 1.6 s.
        float t = 0.5f + 0.5f * std::sin(Time::time() * 4.0f);
        if (material) material->SetColor("_EmissionColor", Lerp(low, high, t));
    }
};

// Makes a new material on each call. Props that should share one, such as the pedestals and the
// coins, must be given the same handle.
MaterialRef Mat(const char* name, unsigned rgb, float specular = 0.15f) {
    auto m = Material::Create(name, Color::Hex(rgb));
    m->specular = specular;
    return m;
}

// Position and scale are local to the parent. The gallery's root is not moved, so for props under
// it they are world values as well.
GameObject* Prop(const char* name, MeshRef mesh, MaterialRef mat, Vec3 pos, Vec3 scale = Vec3(1.0f),
                 Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    return go;
}

void BuildEffects(Transform* root) {
    // Confetti fountain in the middle, re-bursting.
    GameObject* confetti = GameObject::Create("Confetti Fountain", root);
    confetti->transform()->SetLocalPosition({0, 0.6f, 0});
    auto* c = confetti->AddComponent<ParticleSystem>();
    c->look = ParticleLook::Cube;
    c->shape = ParticleShape::Cone;
    c->coneAngle = 30.0f;
    c->burstCount = 70;
    c->startSpeedMin = 6.0f;
    c->startSpeedMax = 10.0f;
    c->startLifetimeMin = 1.6f;
    c->startLifetimeMax = 2.2f;
    c->startSizeMin = 0.14f;
    c->startSizeMax = 0.24f;
    c->endSizeFactor = 0.2f;
    c->gravity = 7.0f;
    c->drag = 1.2f;
    c->angularSpeedMax = 540.0f;
    c->palette = {Color::Hex(0xFF5C8A), Color::Hex(0xFFD23F), Color::Hex(0x3EC1F3), Color::Hex(0x7CE07C),
                  Color::Hex(0xB07CFF), Color::Hex(0xFF9F43)};
    c->loop = true;
    // Longer than the 2.2 s the longest-lived pieces last, so one burst is gone before the next
    // begins.
    c->duration = 2.6f;

    // A ring of stars, as a pickup shows.
    GameObject* stars = GameObject::Create("Star Ring", root);
    stars->transform()->SetLocalPosition({0, 0.4f, 0});
    auto* s = stars->AddComponent<ParticleSystem>();
    s->look = ParticleLook::Star;
    s->shape = ParticleShape::Ring;
    s->shapeRadius = 0.8f;
    s->burstCount = 16;
    // Equal limits take out the spread, so the stars move outward together and stay a ring.
    s->startSpeedMin = s->startSpeedMax = 3.2f;
    s->startLifetimeMin = 0.7f;
    s->startLifetimeMax = 0.9f;
    s->startSizeMin = s->startSizeMax = 0.55f;
    s->endSizeFactor = 0.2f;
    // Negative, so the stars drift upward, where the confetti's positive value pulls it down.
    s->gravity = -1.0f;
    s->drag = 2.0f;
    s->startColor = Color::Hex(0xFFE45C);
    s->loop = true;
    s->duration = 1.3f;

    // A pop of soft sparks by the danger block, recoloured as a hit would be.
    GameObject* pop = GameObject::Create("Pop Burst", root);
    pop->transform()->SetLocalPosition({3.4f, 1.2f, -3.4f});
    auto* p = pop->AddComponent<ParticleSystem>();
    p->look = ParticleLook::Billboard;
    p->burstCount = 26;
    p->startSpeedMin = 2.0f;
    p->startSpeedMax = 5.0f;
    p->startSizeMin = 0.25f;
    p->startSizeMax = 0.5f;
    p->gravity = 4.0f;
    p->drag = 2.5f;
    p->randomBetweenColors = true;
    p->startColor = Color::Hex(0xFF3B3B);
    p->startColor2 = Color::Hex(0xFFA03B);
    p->loop = true;
    p->duration = 1.7f;
}

void BuildGallery(const std::function<void(const std::string&)>& playSound) {
    GameObject* root = GameObject::Create("Gallery");
    Transform* r = root->transform();

    // Camera and sun.
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 50.0f;
    // Called once by hand so that the camera is in its orbit from the start, not at the origin
    // until the engine's first LateUpdate.
    camObj->AddComponent<GalleryOrbit>()->LateUpdate();

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(FromEuler(52.0f, -35.0f, 0.0f));
    sun->AddComponent<Light>();

    // Ground: a wide meadow and pastel strips running off toward the horizon, as levels have.
    Prop("Ground", Mesh::Plane(), Mat("Ground", 0x9BE3A7, 0.0f), {0, -0.01f, 0}, Vec3(30.0f, 1.0f, 30.0f), r);
    const unsigned strips[] = {0xFFB3C7, 0xC3B1FF, 0x9EE6F0, 0xFFE18F};
    for (int i = 0; i < 4; ++i) {
        auto m = Mat("Strip", strips[i], 0.0f);
        m->SetColor("_Color2", Lerp(Color::Hex(strips[i]), Color::White(), 0.35f));
        // The centres lie 3 apart at x -4.5 to 4.5 and each strip is 2.8 wide, which leaves gaps
        // of 0.2. In z they reach from 8 to 52, clear of the stage. Their tops are at 0, just
        // above the ground at -0.01, so the surfaces do not flicker.
        Prop("Strip", Mesh::Box(), m, {-4.5f + 3.0f * float(i), -0.2f, 30.0f}, {2.8f, 0.4f, 44.0f}, r);
    }

    // A round stage with a rim.
    auto stage = Mat("Stage", 0xFFF4E2, 0.05f);
    stage->SetColor("_Color2", Color::Hex(0xF3C9A4));
    // The rim is 1 wider than the stage, so a band of 0.5 shows all round. Its top, at 0.02, stays
    // under the stage's at 0.05 to keep the two faces apart.
    Prop("Stage Rim", Mesh::Cylinder(), Mat("Rim", 0xFF8FAB, 0.1f), {0, -0.1f, 0}, {13.4f, 0.12f, 13.4f}, r);
    Prop("Stage", Mesh::Cylinder(), stage, {0, -0.05f, 0}, {12.4f, 0.1f, 12.4f}, r);

    // The primitives on a ring of pedestals, each with its own material.
    struct Show {
        const char* name;
        MeshRef mesh;
        unsigned color;
        Vec3 scale;
        // Height of the mesh's origin above the pedestal, to make the shape stand on it: a box
        // scaled by 1.1 needs 0.55, while the cone's origin is at its base and needs 0.
        float lift;
    };
    const Show shows[] = {
        {"Box", Mesh::Box(), 0x4FC3F7, Vec3(1.1f), 0.55f},
        {"Sphere", Mesh::Sphere(), 0xFF7AA2, Vec3(1.2f), 0.6f},
        {"Capsule", Mesh::Capsule(), 0x9C7CFF, Vec3(0.75f), 0.75f},
        {"Cylinder", Mesh::Cylinder(), 0x5FD68A, Vec3(0.9f, 0.55f, 0.9f), 0.55f},
        {"Cone", Mesh::Cone(), 0xFFB74D, Vec3(1.1f), 0.0f},
        {"Icosphere", Mesh::Icosphere(), 0x4DD0C8, Vec3(1.2f), 0.6f},
        {"Torus", Mesh::Torus(), 0xFF6F61, Vec3(1.5f), 0.7f},
    };
    auto pedestal = Mat("Pedestal", 0xFFFFFF, 0.05f);
    pedestal->SetColor("_Color2", Color::Hex(0xDCE3F2));
    const int count = int(std::size(shows)) + 1;  // one seat is the danger block
    for (int i = 0; i < count; ++i) {
        // Seven shapes and the danger block make 8 seats, 45 degrees apart; seat 1 lands at about
        // x 3.4, z 3.4.
        float a = (360.0f / float(count)) * float(i) * Mathf::Deg2Rad;
        Vec3 at(std::sin(a) * 4.8f, 0.0f, std::cos(a) * 4.8f);
        Prop("Pedestal", Mesh::Cylinder(), pedestal, at + Vec3(0, 0.2f, 0), {1.5f, 0.2f, 1.5f}, r);
        if (i == count - 1) {
            // Danger: red, glowing, pulsing.
            auto danger = Mat("Danger", 0xE02020, 0.2f);
            danger->SetColor("_EmissionColor", Color::Hex(0xFF3030));
            Prop("Danger Block", Mesh::Box(), danger, at + Vec3(0, 1.0f, 0), {1.1f, 1.2f, 1.1f}, r);
            // The pulse sits on the root and reaches the block only through the material they
            // share.
            root->AddComponent<EmissionPulse>()->material = danger;
            // The last seat has no entry in shows, so the loop must move on before shows[i] is
            // read.
            continue;
        }
        const Show& s = shows[i];
        // 0.4 is the top of the pedestal: its centre is at 0.2 and its half height is 0.2.
        GameObject* go = Prop(s.name, s.mesh, Mat(s.name, s.color, 0.35f), at + Vec3(0, 0.4f + s.lift, 0), s.scale, r);
        // The shape is recognised by its mesh handle, which works only while Mesh::Torus() returns
        // the same shared mesh on each call.
        if (s.mesh == Mesh::Torus()) {
            // Stands the ring on its edge, so that the spin about the upright axis can be seen.
            go->transform()->SetLocalRotation(FromEuler(90.0f, 0.0f, 0.0f));
            go->AddComponent<Spinner>()->degreesPerSecond = 60.0f;
        }
        if (s.mesh == Mesh::Icosphere()) go->AddComponent<Spinner>()->degreesPerSecond = 30.0f;
    }

    // Coins: gold with a warm glint, spinning and bobbing above the stage.
    auto gold = Mat("Coin", 0xFFD23A, 1.0f);
    gold->SetColor("_EmissionColor", Color::Hex(0xB07800));
    gold->rimStrength = 0.5f;
    for (int i = 0; i < 5; ++i) {
        float a = (72.0f * float(i) + 36.0f) * Mathf::Deg2Rad;
        GameObject* coin = Prop("Coin", Mesh::Disc(), gold, {std::sin(a) * 2.3f, 1.5f, std::cos(a) * 2.3f},
                                Vec3(0.9f), r);
        auto* spin = coin->AddComponent<Spinner>();
        spin->degreesPerSecond = 150.0f;
        spin->bobHeight = 0.15f;
    }

    // Balls stacked as the father carries them.
    const unsigned balls[] = {0xFF5C8A, 0xFFD23F, 0x3EC1F3, 0x7CE07C};
    // Each ball is 0.6 across and the centres are 0.62 apart, so they nearly touch. The lowest
    // reaches down to 0.35 - 0.3 = 0.05, the top of the stage.
    for (int i = 0; i < 4; ++i)
        Prop("Ball", Mesh::Sphere(), Mat("Ball", balls[i], 0.6f), {-1.3f, 0.35f + 0.62f * float(i), -1.1f}, Vec3(0.6f), r);

    // The path line: a ribbon winding over the stage, tapering as the father's path does.
    GameObject* path = GameObject::Create("Path Line", r);
    auto* line = path->AddComponent<LineRenderer>();
    line->startWidth = 0.35f;
    line->endWidth = 0.2f;
    line->startColor = Color::Hex(0xFFFFFF);
    line->endColor = Color::Hex(0xFFE45C);
    std::vector<Vec3> pts;
    // 41 points make 40 segments, and the <= lets t reach 1. The angle runs through 288 degrees
    // while the radius grows from 1.4 to 3.3, which stays inside the ring of pedestals.
    for (int i = 0; i <= 40; ++i) {
        float t = float(i) / 40.0f;
        float a = t * 1.6f * Mathf::PI + 0.3f;
        float rad = 1.4f + 1.9f * t;
        pts.push_back({std::sin(a) * rad, 0.0f, std::cos(a) * rad});
    }
    line->SetPositions(pts);
    Prop("Destination Marker", Mesh::Torus(), Mat("Marker", 0xFFE45C, 0.2f), pts.back() + Vec3(0, 0.02f, 0),
         Vec3(0.8f, 0.5f, 0.8f), r);

    BuildEffects(r);

    // The UI layer's widget panel goes over the scene here.
#ifdef BV_GALLERY_HAS_UI
    ui::BuildGalleryUi(playSound);
#else
    (void)playSound;
#endif
}

}  // namespace

// The scene goes to whichever world is current at this call, so that world must exist by then.
// playSound is captured by value because the stored builder outlives this function and may run
// more than once.
void RegisterGalleryScene(int buildIndex, std::function<void(const std::string&)> playSound) {
    World::Current().RegisterScene(buildIndex, "Gallery", [playSound] { BuildGallery(playSound); });
}
