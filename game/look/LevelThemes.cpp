/*
 * Gives a level its colours, sky and finish posts from a named theme. LevelThemeLook::Start finds
 * the theme in the table, ThemeAt makes a recoloured copy for the variant, and Apply writes it
 * into the shared materials and the cameras and builds the posts. Those materials are shared, so
 * one level's colours would show in the next; a level with no known theme therefore puts the
 * starting floor, checker and sky back. StartingLook has to read those defaults before the first
 * theme is written, which is why Apply calls it first.
 */
#include "game/look/LevelThemes.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "game/look/SharedLook.h"

namespace game::content {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

Color H(unsigned rgb) { return Color::Hex(rgb); }

}  // namespace

// The table is built on the first call and never changed afterwards, so pointers to its entries
// stay valid. Rows are positional: colours must follow the order of the fields in LevelTheme, and
// two swapped colours would still compile.
const std::vector<LevelTheme>& LevelThemes() {
    // Track colours sit well above their backdrop (the level sheet measures it), and no two
    // themes share a sky: the sky is most of a start picture.
    static const std::vector<LevelTheme> themes = {
        {"meadow", H(0x86D45E), H(0xC4F09A), H(0xFFF4DA), H(0xE0B25A), H(0xF4FBEA), H(0x3C6A2E),
         H(0x62B8F0), H(0xE9F8D6), FinishArch::Round, H(0xFFFFFF), H(0xFFD23F)},
        {"beach", H(0xF4D79E), H(0xFFF3CF), H(0x2EC4CF), H(0xFF7A59), H(0xFFF8E6), H(0x1D6F8A),
         H(0x3FB0F2), H(0xFFF1C8), FinishArch::Round, H(0x2EC4CF), H(0xFF7A59)},
        {"candy", H(0xFF86B6), H(0xFFD3E6), H(0x8FE8D0), H(0xFFF07A), H(0xFFF0F6), H(0x8A2A6A),
         H(0xFF9CC8), H(0xFFF0E4), FinishArch::Round, H(0xFFFFFF), H(0xFF5FA0)},
        {"desert", H(0xF2A75C), H(0xFFD6A0), H(0xC2643A), H(0xFFE3B0), H(0xFBE6C8), H(0x7A3A1E),
         H(0xF3B25E), H(0xFFF0C6), FinishArch::Pointed, H(0xC2643A), H(0x4F9A4A)},
        {"snow", H(0xDCEFFF), H(0xFFFFFF), H(0x76AEE6), H(0xFFFFFF), H(0xF4FAFF), H(0x2A4F8A),
         H(0x8EC0EC), H(0xF4F8FF), FinishArch::Pointed, H(0xFFFFFF), H(0x2F6B4F)},
        {"forest", H(0x5FA85A), H(0x9FD88C), H(0x8A5A36), H(0xE0443C), H(0xE8F2DA), H(0x3B2A20),
         H(0x4FA38E), H(0xDDF0C8), FinishArch::Pointed, H(0x8A5A36), H(0x3E9B3A)},
        {"cave", H(0x9C7EFF), H(0xD4C6FF), H(0x3E2F70), H(0x8FE3FF), H(0xE6E0FF), H(0x2A1A55),
         H(0x1E1848), H(0x6A4FAE), FinishArch::Crystal, H(0x8FE3FF), H(0xFF9FE0)},
        {"harbour", H(0xCF9E6C), H(0xEAC89C), H(0x2F6FB5), H(0xFFFFFF), H(0xF2E6D2), H(0x1E3E66),
         H(0x86CFF2), H(0xFDEAD6), FinishArch::Square, H(0x2F6FB5), H(0xFF5A4A)},
        {"city", H(0xB3BACA), H(0xFFD23F), H(0x4A5066), H(0xFFD23F), H(0xE6E8EE), H(0x2A2E3C),
         H(0xFF9C7A), H(0xFFE2C0), FinishArch::Square, H(0x4A5066), H(0xFFD23F)},
        {"volcano", H(0xA89088), H(0xC8B0A4), H(0xFF7A2A), H(0xFFD23F), H(0x8C7672), H(0x2A1A1A),
         H(0x4A1E24), H(0xFF8A4A), FinishArch::Crystal, H(0xFF7A2A), H(0xFFD23F)},
        {"moon", H(0xD2D6E2), H(0xFFFFFF), H(0x4ADCFF), H(0xFF6FD8), H(0xE8EAF2), H(0x1C2250),
         H(0x060A1E), H(0x2C3270), FinishArch::Crystal, H(0x4ADCFF), H(0xFFFFFF)},
        {"temple", H(0xC2AC82), H(0xE2D2A8), H(0x4F8A3A), H(0xE8C24A), H(0xEEE3C8), H(0x3A4A2A),
         H(0x66C09E), H(0xF2F5C8), FinishArch::Square, H(0xC2AC82), H(0x4F8A3A)},
        {"clouds", H(0xF6F3FF), H(0xFFD8F0), H(0xFFC94A), H(0xFF8FC8), H(0xFFFFFF), H(0x8A7ACC),
         H(0xA8DAFF), H(0xFFFFFF), FinishArch::Round, H(0xFFC94A), H(0xFF8FC8)},
        {"toys", H(0x5AA2FF), H(0xFFE066), H(0xFF5A5A), H(0x7ED957), H(0xFFF6E0), H(0x2A2A5A),
         H(0xFFE7A0), H(0xFFF8EC), FinishArch::Square, H(0xFF5A5A), H(0x7ED957)},
    };
    return themes;
}

// An exact, case-sensitive match. The result points into the table, so the caller must not delete
// it; null means no such theme, which Start treats as a level without one.
const LevelTheme* FindLevelTheme(std::string_view name) {
    for (const LevelTheme& t : LevelThemes()) {
        if (name == t.name) return &t;
    }
    return nullptr;
}

namespace {

// Blends from a (k = 0) to b (k = 1): red 0.2 towards 0.8 at k = 0.6 gives 0.56. The result is
// opaque whatever the alpha of the inputs, and k is not clamped.
Color Mix(Color a, Color b, float k) {
    return Color(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1.0f);
}

}  // namespace

// Returns a changed copy, so the table keeps its own colours. Each blend reads from `t` and not
// from the copy, so the order of the lines in a case does not matter.
LevelTheme ThemeAt(const LevelTheme& t, int variant) {
    LevelTheme v = t;
    // Wraps any number into the valid range. In C++ the remainder of a negative number is
    // negative, hence the added count: with a count of 4, -1 gives -1, then 3, and 5 gives 1.
    switch (((variant % kThemeVariants) + kThemeVariants) % kThemeVariants) {
        case 1:  // sunset: a warm sky, warm light on the ground, the edges in the arch's accent
            v.skyTop = Mix(t.skyTop, H(0xFF7A5A), 0.6f);
            v.skyHorizon = Mix(t.skyHorizon, H(0xFFC68A), 0.6f);
            v.track = Mix(t.track, H(0xFFB07A), 0.18f);
            v.walls = Mix(t.walls, t.archTop, 0.5f);
            break;
        case 2:  // dusk: a deep blue sky, the ground a shade darker, bright studs
            v.skyTop = Mix(t.skyTop, H(0x1E2A66), 0.7f);
            v.skyHorizon = Mix(t.skyHorizon, H(0x8A78C8), 0.55f);
            v.track = Mix(t.track, H(0x3A3A6A), 0.15f);
            v.stripe = Mix(t.stripe, t.archTop, 0.35f);
            // Set outright and not blended, so the studs are the same bright yellow at dusk in
            // every theme.
            v.studs = H(0xFFE27A);
            break;
        case 3:  // dawn mist: a pale lilac sky, the ground lighter, soft edges
            v.skyTop = Mix(t.skyTop, H(0xC8B4F0), 0.6f);
            v.skyHorizon = Mix(t.skyHorizon, H(0xFFE6F0), 0.6f);
            v.track = Mix(t.track, H(0xC890E0), 0.4f);
            v.walls = Mix(t.walls, H(0x9A80E0), 0.55f);
            break;
        // Variant 0 is the theme just as the table has it.
        default:
            break;
    }
    return v;
}

namespace {

// The colours that a level without a theme goes back to.
struct Defaults {
    Color floor, checker, skyTop, skyHorizon;
};

// Reads the colours once, on the first call, and returns that same record from then on. A first
// call made after a theme had been written would store the theme's colours as the defaults.
const Defaults& StartingLook() {
    static const Defaults d = [] {
        Defaults x;
        x.floor = NamedMaterial("ground")->color();
        x.checker = NamedMaterial("checker")->color();
        // A fresh camera, attached to nothing, gives the engine's own sky colours; a camera in the
        // scene might already have been repainted.
        engine::Camera probe;
        x.skyTop = probe.skyTop;
        x.skyHorizon = probe.skyHorizon;
        return x;
    }();
    return d;
}

// Adds one piece of the arch as a child of `parent`. It gets a renderer and no collider, so the
// arch is only scenery to the physics. Black glow means none.
void Part(engine::Transform* parent, const char* name, engine::MeshRef mesh, Color color, Vec3 at, Vec3 scale,
          Color glow = Color::Black()) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalScale(scale);
    o->AddComponent<engine::MeshRenderer>(mesh, ColourMaterial(color, glow));
}

// The finish line's gate posts in the theme's style, and lanterns along the line.
void BuildArch(engine::Transform* finishLine, const LevelTheme& t) {
    // Apply looks for this name to tell whether the line already has its arch.
    GameObject* arch = GameObject::Create("themeArch", finishLine);
    engine::Transform* a = arch->transform();
    // As wide as the line: the finish trigger spans the whole area.
    float width = 24.0f;
    if (auto* box = finishLine->gameObject()->GetComponent<engine::BoxCollider>()) width = box->size().x;
    // Sets the posts just inside the ends of the line: a width of 24 puts them at x = -11.1 and
    // 11.1.
    const float x = width * 0.5f - 0.9f;
    constexpr float kHeight = 5.2f;
    // Only the crystal style glows, at 45 percent of the arch colour; both of its shards share
    // that glow although their own colours differ.
    const Color glow = t.arch == FinishArch::Crystal
                           ? Color(t.archColor.r * 0.45f, t.archColor.g * 0.45f, t.archColor.b * 0.45f, 1.0f)
                           : Color::Black();
    for (float side : {-1.0f, 1.0f}) {
        switch (t.arch) {
            case FinishArch::Round:
                // The post is centred half way up, at 2.6, to stand on the ground. The cylinder
                // takes half of kHeight as its y scale, where the box pillar below takes the whole
                // of it.
                Part(a, "post", engine::Mesh::Cylinder(), t.archColor, Vec3(side * x, kHeight * 0.5f, 0.0f), Vec3(0.8f, kHeight * 0.5f, 0.8f));
                Part(a, "knob", engine::Mesh::Sphere(), t.archTop, Vec3(side * x, kHeight + 0.6f, 0.0f), Vec3(1.4f));
                break;
            case FinishArch::Square:
                Part(a, "pillar", engine::Mesh::Box(), t.archColor, Vec3(side * x, kHeight * 0.5f, 0.0f), Vec3(1.1f, kHeight, 1.1f));
                Part(a, "cap", engine::Mesh::Box(), t.archTop, Vec3(side * x, kHeight + 0.25f, 0.0f), Vec3(1.5f, 0.5f, 1.5f));
                break;
            case FinishArch::Pointed:
                Part(a, "post", engine::Mesh::Cylinder(), t.archColor, Vec3(side * x, kHeight * 0.5f, 0.0f), Vec3(0.7f, kHeight * 0.5f, 0.7f));
                Part(a, "spire", engine::Mesh::Cone(), t.archTop, Vec3(side * x, kHeight, 0.0f), Vec3(1.5f, 2.2f, 1.5f));
                break;
            case FinishArch::Crystal:
                Part(a, "shard", engine::Mesh::Icosphere(), t.archColor, Vec3(side * x, 2.0f, 0.0f), Vec3(1.3f, 4.2f, 1.3f), glow);
                // A smaller shard on the inner side of the big one. The 0.9 is taken off before
                // mirroring, so it points inwards on both sides: 11.1 becomes 10.2 and -11.1
                // becomes -10.2.
                Part(a, "shard", engine::Mesh::Icosphere(), t.archTop, Vec3(side * (x - 0.9f), 1.0f, 0.4f), Vec3(0.7f, 2.0f, 0.7f), glow);
                break;
        }
    }
    // No beam across: the finish camera circles the family right at this line, and a beam
    // overhead would fill its view. A lantern in the accent colour beside each post, clear of
    // the reward lanes.
    for (float side : {-1.0f, 1.0f}) {
        Part(a, "lantern", engine::Mesh::Sphere(), t.archTop, Vec3(side * (x - 1.7f), 0.45f, 0.0f), Vec3(0.8f),
             Color(t.archTop.r * 0.35f, t.archTop.g * 0.35f, t.archTop.b * 0.35f, 1.0f));
    }
}

// Searches the level's direct children from last to first, so the latest finish area that has a
// "Finish" child wins; an area without one is passed over. Null when there is no level or no such
// line.
GameObject* FinishLineOf(GameObject* level) {
    if (!level) return nullptr;
    engine::Transform* t = level->transform();
    for (int i = t->childCount() - 1; i >= 0; --i) {
        GameObject* c = t->GetChild(i)->gameObject();
        if (c->name != "Level_End_Mini_Game_Parent") continue;
        for (engine::Transform* k : c->transform()->children()) {
            if (k->gameObject()->name == "Finish") return k->gameObject();
        }
    }
    return nullptr;
}

}  // namespace

// A null `t` means no theme. `level` is needed only for the arch, and may be null.
void LevelThemeLook::Apply(const LevelTheme* t, GameObject* level) {
    // Must stay ahead of every SetColor below, since the first call records the untouched colours.
    const Defaults& d = StartingLook();
    SharedLook& look = Look();
    // These four are written only when there is a theme; with null they keep the colours they
    // have.
    if (t) {
        look.obstacles1->SetColor("_EmissionColor", t->track);
        look.obstacles2->SetColor("_EmissionColor", t->stripe);
        look.smallDot->SetColor("_EmissionColor", t->studs);
        look.sideWalls->SetColor("_Color", t->walls);
    }
    // Written in both cases, so a floor painted by an earlier level cannot carry over.
    NamedMaterial("ground")->SetColor("_Color", t ? t->floor : d.floor);
    NamedMaterial("checker")->SetColor("_Color", t ? t->checker : d.checker);
    // Reaches the cameras that exist at this moment; one created later keeps its own sky.
    for (engine::Camera* cam : engine::FindObjectsOfType<engine::Camera>(true)) {
        cam->skyTop = t ? t->skyTop : d.skyTop;
        cam->skyHorizon = t ? t->skyHorizon : d.skyHorizon;
        // Follows the horizon colour set in the line above, so it must come after it.
        cam->backgroundColor = cam->skyHorizon;
    }
    if (!t) return;
    GameObject* line = FinishLineOf(level);
    // Applying a theme again adds no second arch; one already standing stays as it was built.
    if (line && !line->transform()->Find("themeArch")) BuildArch(line->transform(), *t);
}

void LevelThemeLook::Start() {
    // The records sit on a child of the level's root (beside its finish area), or on the root.
    GameObject* level = gameObject();
    // Goes up one step only, and only if this object has no finish area of its own and does have a
    // parent.
    if (!level->transform()->Find("Level_End_Mini_Game_Parent") && level->transform()->parent())
        level = level->transform()->parent()->gameObject();
    const LevelTheme* t = FindLevelTheme(theme);
    if (!t) {
        Apply(nullptr, level);
        return;
    }
    // A local copy is enough, because Apply reads the theme during the call and keeps no pointer
    // to it.
    const LevelTheme seen = ThemeAt(*t, variant);
    Apply(&seen, level);
}

}  // namespace game::content
