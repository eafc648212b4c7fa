/*
 * Builds the decoration round and behind a finish floor out of plain mesh objects, coloured after
 * the level's theme. DressFinish stores the wanted style on a FinishDressingLook; its Start later
 * reads the theme from the level, turns Theme into a concrete style, clears an earlier dressing,
 * fills a Palette and hands it to one builder. The builders place their pieces through Part, under
 * the one "dressing" child, so removing that child removes them all.
 */
#include "game/content/terrain/FinishDressing.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/look/LevelThemes.h"
#include "game/look/SharedLook.h"

#include <string>

namespace game::terrain {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec3;

const char* ToString(FinishStyle style) {
    switch (style) {
        case FinishStyle::Theme: return "theme";
        case FinishStyle::Lanes: return "lanes";
        case FinishStyle::Podium: return "podium";
        case FinishStyle::Arch: return "arch";
        case FinishStyle::Plaza: return "plaza";
        case FinishStyle::Pier: return "pier";
    }
    return "?";
}

FinishStyle StyleOfTheme(std::string_view theme) {
    struct Pick {
        const char* theme;
        FinishStyle style;
    };
    static const Pick picks[] = {
        {"harbour", FinishStyle::Pier},   {"beach", FinishStyle::Pier},    {"city", FinishStyle::Plaza},
        {"temple", FinishStyle::Plaza},   {"candy", FinishStyle::Podium},  {"toys", FinishStyle::Podium},
        {"clouds", FinishStyle::Podium},  {"moon", FinishStyle::Podium},   {"meadow", FinishStyle::Arch},
        {"forest", FinishStyle::Arch},    {"snow", FinishStyle::Arch},     {"desert", FinishStyle::Arch},
        {"cave", FinishStyle::Arch},      {"volcano", FinishStyle::Arch},
    };
    // Compares characters, exactly and case-sensitively; a name missing from the table falls
    // through to Lanes.
    for (const Pick& p : picks) {
        if (theme == p.theme) return p.style;
    }
    return FinishStyle::Lanes;
}

namespace {

// The area's own measures (FinishAreaPrefab.h): its floor runs to z 33 and is 24 m wide; the
// family dances between the line (z 25) and the cage (z 30.5).
constexpr float kFloorEnd = 33.0f;
constexpr float kWidth = 24.0f;
constexpr float kHalfWidth = kWidth * 0.5f;

struct Palette {
    engine::MaterialRef main, accent, floor, dark, light;
};

// Adds a renderer but no collider or navigation source, which keeps the dressing out of taps and
// baking. Size is the local scale, so the extent it gives depends on the mesh.
void Part(Transform* parent, const char* name, const engine::MaterialRef& m, Vec3 at, Vec3 size,
          const engine::MeshRef& mesh = engine::Mesh::Box(), Vec3 euler = Vec3(0.0f)) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalEulerAngles(euler);
    o->transform()->SetLocalScale(size);
    o->AddComponent<engine::MeshRenderer>(mesh, m);
}

// Ground behind the floor for the dressing to stand on, level with it.
void Apron(Transform* t, const Palette& p, float depth) {
    // The block is 1 m thick and centred at y -0.5, so its top is at y 0; a depth of 6 spans z 33
    // to 39.
    Part(t, "apron", p.floor, Vec3(0.0f, -0.5f, kFloorEnd + depth * 0.5f), Vec3(kWidth, 1.0f, depth));
}

void Flag(Transform* t, const Palette& p, Vec3 at, float height) {
    // Half the height serves as both centre and Y scale, which suits a cylinder mesh two units
    // tall: a 4.5 m pole then runs from 0 to 4.5.
    Part(t, "flagPole", p.light, at + Vec3(0.0f, height * 0.5f, 0.0f), Vec3(0.15f, height * 0.5f, 0.15f), engine::Mesh::Cylinder());
    Part(t, "flag", p.accent, at + Vec3(0.55f, height - 0.45f, 0.0f), Vec3(1.0f, 0.6f, 0.05f));
}

void Podium(Transform* t, const Palette& p) {
    Apron(t, p, 6.0f);
    const float z = kFloorEnd + 2.2f;
    const struct {
        float x, h;
        const engine::MaterialRef* m;
    } steps[] = {{0.0f, 1.8f, &p.accent}, {-2.6f, 1.2f, &p.main}, {2.6f, 0.8f, &p.main}};
    // Steps are 2.6 wide and 2.6 apart, so their sides meet at x -1.3 and 1.3. Each is centred at
    // half its height to stand on y 0.
    for (const auto& s : steps) {
        Part(t, "podiumStep", *s.m, Vec3(s.x, s.h * 0.5f, z), Vec3(2.6f, s.h, 2.4f));
        Part(t, "podiumTop", p.light, Vec3(s.x, s.h + 0.04f, z), Vec3(2.7f, 0.08f, 2.5f));
    }
    Part(t, "trophy", p.accent, Vec3(0.0f, 2.5f, z), Vec3(0.7f, 0.9f, 0.7f), engine::Mesh::Cone(), Vec3(180.0f, 0.0f, 0.0f));
    Part(t, "trophyBall", p.light, Vec3(0.0f, 3.1f, z), Vec3(0.6f), engine::Mesh::Sphere());
    for (float x : {-8.0f, -5.0f, 5.0f, 8.0f}) Flag(t, p, Vec3(x, 0.0f, kFloorEnd + 1.0f), 4.5f);
}

void Arch(Transform* t, const Palette& p) {
    Apron(t, p, 5.0f);
    const float z = kFloorEnd + 2.0f, h = 6.5f, x = 5.5f;
    for (float side : {-1.0f, 1.0f}) {
        Part(t, "archPillar", p.main, Vec3(side * x, h * 0.5f, z), Vec3(1.4f, h, 1.4f));
        Part(t, "archFoot", p.dark, Vec3(side * x, 0.3f, z), Vec3(1.9f, 0.6f, 1.9f));
    }
    // The pillars' outer faces are 6.2 from the middle; a width of 13.2 takes the beam to 6.6, and
    // its underside at 6.5 rests on the pillar tops.
    Part(t, "archBeam", p.main, Vec3(0.0f, h + 0.5f, z), Vec3(2.0f * x + 2.2f, 1.0f, 1.6f));
    Part(t, "archCrown", p.accent, Vec3(0.0f, h + 1.4f, z), Vec3(3.0f, 0.8f, 1.2f));
    for (int i = -3; i <= 3; ++i) {
        Part(t, "archLamp", p.accent, Vec3(float(i) * 1.4f, h - 0.2f, z - 0.7f), Vec3(0.45f), engine::Mesh::Sphere());
    }
}

void Plaza(Transform* t, const Palette& p) {
    // Broad steps up behind the cage, a fountain on the top, planters at the corners.
    for (int i = 0; i < 3; ++i) {
        // The steps are nested blocks sharing a back edge at z 40: heights 0.35, 0.7 and 1.05,
        // depths 7, 5 and 3, so their fronts stand at z 33, 35 and 37.
        const float h = 0.35f * float(i + 1), d = 7.0f - 2.0f * float(i);
        Part(t, "plazaStep", i % 2 ? p.light : p.main, Vec3(0.0f, h * 0.5f, kFloorEnd + 7.0f - d * 0.5f),
             Vec3(kWidth - 2.0f * float(i), h, d));
    }
    Part(t, "plazaBack", p.floor, Vec3(0.0f, -0.5f, kFloorEnd + 3.5f), Vec3(kWidth, 1.0f, 7.0f));
    // Must equal the top step's height, 3 * 0.35; if the step count or rise changes without it,
    // the fountain floats or sinks.
    const float top = 1.05f, fz = kFloorEnd + 5.0f;
    Part(t, "fountainBasin", p.light, Vec3(0.0f, top + 0.3f, fz), Vec3(3.4f, 0.3f, 3.4f), engine::Mesh::Cylinder());
    Part(t, "fountainWater", content::ColourMaterial(Color::Hex(0x5FC8F0), Color::Hex(0x103848)), Vec3(0.0f, top + 0.62f, fz),
         Vec3(3.0f, 0.04f, 3.0f), engine::Mesh::Cylinder());
    Part(t, "fountainSpout", p.accent, Vec3(0.0f, top + 1.3f, fz), Vec3(0.4f, 0.8f, 0.4f), engine::Mesh::Cylinder());
    Part(t, "fountainTop", p.accent, Vec3(0.0f, top + 2.2f, fz), Vec3(0.8f), engine::Mesh::Sphere());
    const engine::MaterialRef leaves = content::ColourMaterial(Color::Hex(0x5CB85C));
    for (float side : {-1.0f, 1.0f}) {
        for (float z : {3.0f, 14.0f, 27.0f}) {
            const Vec3 at(side * (kHalfWidth + 2.2f), 0.0f, z);
            Part(t, "planter", p.main, at + Vec3(0.0f, 0.4f, 0.0f), Vec3(1.6f, 0.8f, 1.6f));
            Part(t, "shrub", leaves, at + Vec3(0.0f, 1.4f, 0.0f), Vec3(1.5f, 1.3f, 1.5f), engine::Mesh::Sphere());
        }
    }
}

void Pier(Transform* t, const Palette& p) {
    // Deep harbour blue: the track must stand out against what lies beside and under it.
    const engine::MaterialRef water = content::ColourMaterial(Color::Hex(0x0E4470), Color::Hex(0x04121C));
    const engine::MaterialRef plank = content::NamedMaterial("wood");
    for (float side : {-1.0f, 1.0f}) {
        // Boards beside the walls, the harbour's water beyond, bollards along the edge.
        Part(t, "pierBoards", plank, Vec3(side * (kHalfWidth + 2.1f), -0.15f, 16.5f), Vec3(3.0f, 0.3f, 40.0f));
        // Water begins at x 15.5, under the boards' edge at 15.6, so no gap shows between them;
        // its top at y -0.8 stays below the boards.
        Part(t, "harbourWater", water, Vec3(side * (kHalfWidth + 14.0f), -0.9f, 18.0f), Vec3(21.0f, 0.2f, 60.0f));
        for (float z = 2.0f; z < 38.0f; z += 6.0f) {
            Part(t, "bollard", p.dark, Vec3(side * (kHalfWidth + 3.3f), 0.35f, z), Vec3(0.45f, 0.35f, 0.45f), engine::Mesh::Cylinder());
        }
    }
    Part(t, "pierEnd", plank, Vec3(0.0f, -0.15f, kFloorEnd + 3.0f), Vec3(kWidth + 6.0f, 0.3f, 6.0f));
    Part(t, "endWater", water, Vec3(0.0f, -0.9f, kFloorEnd + 16.0f), Vec3(60.0f, 0.2f, 20.0f));
    // A lighthouse at the end of the pier.
    const Vec3 lh(8.5f, 0.0f, kFloorEnd + 3.5f);
    Part(t, "lighthouse", p.light, lh + Vec3(0.0f, 3.5f, 0.0f), Vec3(1.6f, 3.5f, 1.6f), engine::Mesh::Cylinder());
    // Slightly wider than the tower (1.65 against 1.6), or the two surfaces would coincide and
    // flicker.
    Part(t, "lighthouseBand", p.accent, lh + Vec3(0.0f, 4.2f, 0.0f), Vec3(1.65f, 0.6f, 1.65f), engine::Mesh::Cylinder());
    Part(t, "lighthouseLamp", content::ColourMaterial(Color::Hex(0xFFE27A), Color::Hex(0x806010)), lh + Vec3(0.0f, 7.6f, 0.0f),
         Vec3(1.2f), engine::Mesh::Sphere());
    Part(t, "lighthouseRoof", p.accent, lh + Vec3(0.0f, 8.6f, 0.0f), Vec3(1.6f, 1.0f, 1.6f), engine::Mesh::Cone());
}

// The level's theme: on its records, somewhere under the level's root.
std::string ThemeOfLevel(GameObject* area) {
    // The area's direct parent is taken as the level's root; the search covers that object's
    // subtree and goes no higher.
    Transform* level = area->transform()->parent();
    if (!level) return "";
    auto* look = level->gameObject()->GetComponentInChildren<content::LevelThemeLook>(true);
    return look ? look->theme : "";
}

}  // namespace

void FinishDressingLook::Start() {
    const std::string theme = ThemeOfLevel(gameObject());
    // An explicit style wins over the theme, but the theme is read either way because it also
    // gives the colours.
    const FinishStyle wanted = style == FinishStyle::Theme ? StyleOfTheme(theme) : style;
    // Cleared before the early return below, so a repeated Start that resolves to Lanes removes
    // the old dressing too.
    if (Transform* old = transform()->Find("dressing")) engine::Destroy(old->gameObject());
    built_ = wanted;
    if (wanted == FinishStyle::Lanes || wanted == FinishStyle::Theme) return;
    Transform* t = GameObject::Create("dressing", transform())->transform();
    const content::LevelTheme* found = content::FindLevelTheme(theme);
    // With an explicit style, a theme that is not found still gets a dressing, in these two
    // fallback colours.
    const Color main = found ? found->archColor : Color::Hex(0x8E7CFF);
    const Color accent = found ? found->archTop : Color::Hex(0xFFD23F);
    Palette p;
    p.main = content::ColourMaterial(main);
    p.accent = content::ColourMaterial(accent);
    p.floor = content::NamedMaterial("ground");
    // 45% of each main channel: a red of 0.6 becomes 0.27.
    p.dark = content::ColourMaterial(Color(main.r * 0.45f, main.g * 0.45f, main.b * 0.45f, 1.0f));
    p.light = content::NamedMaterial("white");
    switch (wanted) {
        case FinishStyle::Podium: Podium(t, p); break;
        case FinishStyle::Arch: Arch(t, p); break;
        case FinishStyle::Plaza: Plaza(t, p); break;
        case FinishStyle::Pier: Pier(t, p); break;
        default: break;
    }
}

// Only records the style; the building is left to Start, so a later call changes the field but not
// what stands there. An existing look is reused, so the last call before Start wins.
void DressFinish(GameObject* area, FinishStyle style) {
    if (!area) return;
    auto* look = area->GetComponent<FinishDressingLook>();
    if (!look) look = area->AddComponent<FinishDressingLook>();
    look->style = style;
}

}  // namespace game::terrain
