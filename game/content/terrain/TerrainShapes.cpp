#include "game/content/terrain/TerrainShapes.h"

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/look/SharedLook.h"

#include <cmath>

namespace game::terrain {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using K = engine::NavMeshSourceKind;

namespace {

// Every part's box is the unit box scaled by its own transform, so its collider, its bake box
// and its look are one and the same.
GameObject* Box(Transform* parent, const char* name, const char* material, Vec3 at, Vec3 size, float pitchDegrees = 0.0f,
                int nav = -1) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalEulerAngles(Vec3(pitchDegrees, 0.0f, 0.0f));
    o->transform()->SetLocalScale(size);
    o->AddComponent<engine::MeshRenderer>(engine::Mesh::Box(), content::NamedMaterial(material));
    o->AddComponent<engine::BoxCollider>();
    if (nav >= 0) o->AddComponent<engine::NavMeshSource>(static_cast<K>(nav));
    return o;
}

GameObject* Ground(Transform* parent, const char* name, Vec3 at, Vec3 size, float pitch = 0.0f) {
    return Box(parent, name, "obstacle1", at, size, pitch, int(K::Walkable));
}

GameObject* Wall(Transform* parent, const char* name, Vec3 at, Vec3 size) {
    return Box(parent, name, "sideWalls", at, size, 0.0f, int(K::Obstacle));
}

// A look only: no collider, nothing baked.
void Decor(Transform* parent, const char* name, const engine::MaterialRef& material, Vec3 at, Vec3 size,
           const engine::MeshRef& mesh = engine::Mesh::Box(), bool shadows = true) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalScale(size);
    auto* r = o->AddComponent<engine::MeshRenderer>(mesh, material);
    r->castShadows = shadows;
}

Transform* FreshShape(GameObject* root) {
    if (Transform* old = root->transform()->Find("shape")) engine::World::Current().DestroyImmediate(old->gameObject());
    return GameObject::Create("shape", root->transform())->transform();
}

constexpr float kKerbHeight = 0.35f;
constexpr float kKerbWidth = 0.3f;
constexpr float kWallHeight = 1.0f;
constexpr float kWallThick = 0.6f;

}  // namespace

void ShapeRamp(GameObject* root, const RampShape& s) {
    Transform* t = FreshShape(root);
    const float slope = std::hypot(s.length, s.rise);
    const float pitch = -std::atan2(s.rise, s.length) * engine::Mathf::Rad2Deg;  // the +z end up
    const Vec3 up(0.0f, s.length / slope, -s.rise / slope);
    constexpr float kThick = 0.4f;
    // A little longer than the slope at both ends, so it meets the ground and the top without a seam.
    const float along = slope + 0.6f;
    const Vec3 mid(0.0f, s.rise * 0.5f, s.length * 0.5f);
    Ground(t, "slope", mid - up * (kThick * 0.5f), Vec3(s.width, kThick, along), pitch);
    Decor(t, "slopeStripe", content::NamedMaterial("obstacle2"), Vec3(0.0f), Vec3(1.0f));
    Transform* stripe = t->Find("slopeStripe");
    stripe->SetLocalPosition(mid + up * 0.01f);
    stripe->SetLocalEulerAngles(Vec3(pitch, 0.0f, 0.0f));
    stripe->SetLocalScale(Vec3(std::min(1.4f, s.width * 0.3f), 0.02f, slope * 0.9f));
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (s.width * 0.5f - kKerbWidth * 0.5f);
        Box(t, "kerb", "sideWalls", Vec3(x, 0.0f, 0.0f) + mid + up * (kKerbHeight * 0.5f), Vec3(kKerbWidth, kKerbHeight, slope),
            pitch, int(K::Obstacle));
        // The wedge under the slope, in steps: what a player sees from the side.
        constexpr int kSteps = 4;
        for (int i = 0; i < kSteps; ++i) {
            const float z0 = s.length * float(i) / kSteps, z1 = s.length * float(i + 1) / kSteps;
            const float h = s.rise * (z0 + z1) * 0.5f / s.length;
            if (h <= 0.02f) continue;
            Decor(t, "skirt", content::NamedMaterial("sideWalls"), Vec3(x, h * 0.5f - 0.05f, (z0 + z1) * 0.5f),
                  Vec3(kKerbWidth * 0.9f, h, z1 - z0), engine::Mesh::Box(), false);
        }
    }
}

void ShapeTerrace(GameObject* root, const TerraceShape& s) {
    Transform* t = FreshShape(root);
    // One walkable block from the ground to its top: nothing under it to walk on, and sides too
    // tall to step up.
    Ground(t, "top", Vec3(0.0f, s.height * 0.5f, s.length * 0.5f), Vec3(s.width, s.height, s.length));
    // Its sides in the edge colour under a lip of the track's, so the raised run reads as a step.
    Decor(t, "sides", content::NamedMaterial("sideWalls"), Vec3(0.0f, s.height * 0.5f - 0.1f, s.length * 0.5f),
          Vec3(s.width + 0.04f, s.height - 0.2f, s.length + 0.04f));
    Decor(t, "stripe", content::NamedMaterial("obstacle2"), Vec3(0.0f, s.height + 0.01f, s.length * 0.5f),
          Vec3(std::min(1.44f, s.width * 0.3f), 0.02f, s.length * 0.92f), engine::Mesh::Box(), false);
    const engine::MaterialRef dots = content::NamedMaterial("smallDot");
    for (float side : {-1.0f, 1.0f}) {
        for (float z = 1.0f; z < s.length - 0.5f; z += 3.0f) {
            Decor(t, "stud", dots, Vec3(side * (s.width * 0.5f - 0.45f), s.height + 0.03f, z), Vec3(0.45f, 0.06f, 0.45f),
                  engine::Mesh::Cylinder(), false);
        }
    }
}

void ShapeFork(GameObject* root, const ForkShape& s) {
    Transform* t = FreshShape(root);

    // Worked out with the long way on the left (-x); mirrored for the right.
    const float m = s.longWayLeft ? 1.0f : -1.0f;
    const float half = s.width * 0.5f;
    const float outer = half + s.detour;                    // the long way's outer edge, from the middle
    const float inner = outer - s.branchWidth;              // where the island starts
    const float shortEdge = s.ShortEdge();                  // the island's edge on the short way's side
    const float band = s.branchWidth;                       // the crossings at both ends
    const float L = s.length;
    const auto X = [m](float leftX) { return leftX * m; };  // a left-side x, mirrored when needed
    const float wideMid = (-outer + half) * 0.5f, wide = outer + half;

    // The ground: a band across the whole width where the way splits and where it joins, and
    // one strip along each way between them.
    Ground(t, "groundSplit", Vec3(X(wideMid), -0.5f, band * 0.5f), Vec3(wide, 1.0f, band));
    Ground(t, "groundJoin", Vec3(X(wideMid), -0.5f, L - band * 0.5f), Vec3(wide, 1.0f, band));
    const float runZ = L * 0.5f, run = L - 2.0f * band;
    Ground(t, "groundLongWay", Vec3(X(s.LongWayX()), -0.5f, runZ), Vec3(s.branchWidth, 1.0f, run + 0.02f));
    Ground(t, "groundShortWay", Vec3(X(s.ShortWayX()), -0.5f, runZ), Vec3(half - shortEdge, 1.0f, run + 0.02f));
    const engine::MaterialRef strip = content::NamedMaterial("obstacle2");
    Decor(t, "stripeLongWay", strip, Vec3(X(s.LongWayX()), 0.01f, runZ), Vec3(0.9f, 0.02f, run), engine::Mesh::Box(),
          false);
    Decor(t, "stripeShortWay", strip, Vec3(X(s.ShortWayX()), 0.01f, runZ), Vec3(1.44f, 0.02f, run), engine::Mesh::Box(),
          false);

    // The walls: along the outside of both ways, and the steps out where the track widens.
    Wall(t, "wallLongWay", Vec3(X(-outer - kWallThick * 0.5f), kWallHeight * 0.5f, L * 0.5f), Vec3(kWallThick, kWallHeight, L + 0.3f));
    Wall(t, "wallShortWay", Vec3(X(half + kWallThick * 0.5f), kWallHeight * 0.5f, L * 0.5f), Vec3(kWallThick, kWallHeight, L + 0.3f));
    for (float z : {-kWallThick * 0.5f, L + kWallThick * 0.5f}) {
        Wall(t, "wallStep", Vec3(X(-(outer + half) * 0.5f - kWallThick * 0.5f), kWallHeight * 0.5f, z),
             Vec3(outer - half + kWallThick, kWallHeight, kWallThick));
    }

    // The island between the ways.
    const float islandW = shortEdge - (-inner), islandX = X((shortEdge - inner) * 0.5f);
    const float islandL = run;
    switch (s.island) {
        case ForkIsland::Water: {
            Decor(t, "water", content::ColourMaterial(engine::Color::Hex(0x3FA9E0), engine::Color::Hex(0x0A2A40)),
                  Vec3(islandX, -0.35f, runZ), Vec3(islandW, 0.3f, islandL), engine::Mesh::Box(), false);
            Decor(t, "waterBed", content::ColourMaterial(engine::Color::Hex(0x1E5C8A)), Vec3(islandX, -1.0f, runZ),
                  Vec3(islandW, 1.0f, islandL), engine::Mesh::Box(), false);
            // Lily pads and a rock: water at a glance.
            const engine::MaterialRef pad = content::ColourMaterial(engine::Color::Hex(0x6CCB5F));
            for (int i = 0; i < 4; ++i) {
                const float fz = runZ - islandL * 0.3f + islandL * 0.2f * float(i);
                const float fx = islandX + (i % 2 ? 0.25f : -0.25f) * islandW;
                Decor(t, "lilyPad", pad, Vec3(fx, -0.18f, fz), Vec3(0.9f, 0.03f, 0.9f), engine::Mesh::Cylinder(), false);
            }
            break;
        }
        case ForkIsland::Wall:
            Box(t, "islandWall", "sideWalls", Vec3(islandX, 0.5f, runZ), Vec3(islandW, 3.0f, islandL), 0.0f, int(K::Obstacle));
            Decor(t, "islandCap", content::NamedMaterial("smallDot"), Vec3(islandX, 2.05f, runZ), Vec3(islandW + 0.2f, 0.1f, islandL + 0.2f));
            break;
        case ForkIsland::Pit:
            Decor(t, "pitFloor", content::ColourMaterial(engine::Color::Hex(0x1A1426)), Vec3(islandX, -3.0f, runZ),
                  Vec3(islandW, 0.2f, islandL), engine::Mesh::Box(), false);
            Decor(t, "pitSides", content::ColourMaterial(engine::Color::Hex(0x3A2E4A)), Vec3(islandX, -1.6f, runZ),
                  Vec3(islandW + 0.05f, 2.6f, islandL + 0.05f), engine::Mesh::Box(), false);
            break;
    }

    // A signpost where the way splits: the red board points to the short way, the green one to
    // the long way round.
    const float signZ = band + 0.35f, signX = X((shortEdge - inner) * 0.5f);
    Box(t, "signPost", "wood", Vec3(signX, 1.0f, signZ), Vec3(0.25f, 2.0f, 0.25f), 0.0f, int(K::Obstacle));
    Decor(t, "signShortWay", content::NamedMaterial("danger"), Vec3(signX + m * 0.55f, 1.75f, signZ - 0.05f),
          Vec3(1.2f, 0.4f, 0.08f));
    Decor(t, "signLongWay", content::ColourMaterial(engine::Color::Hex(0x4FCB6A)), Vec3(signX - m * 0.55f, 1.25f, signZ - 0.05f),
          Vec3(1.2f, 0.4f, 0.08f));
}

}  // namespace game::terrain
