/*
 * Builds the materials and colour gradients that levels are painted with and hands them out by
 * name or by colour. The level palette, the fixed materials and the colour cache are separate
 * function statics, each made on first use and then kept for the run. Name lookup tries the
 * palette first, then the fixed set, while materials asked for by colour never enter the name
 * lookup. Callers receive shared handles, so changing a material's properties shows on everything
 * painted with it.
 */
#include "game/look/SharedLook.h"

#include <map>
#include <tuple>

namespace game::content {

using engine::Color;
using engine::Material;
using engine::MaterialRef;

namespace {

// Level colours glow in through "_EmissionColor" over a dim base, so the gradients' hues show
// at full strength while the sun still shades the sides of every block.
MaterialRef LevelTint(const char* name, Color base, float emission) {
    // Only the strength of the glow is set here; the "_EmissionColor" it scales is left to whoever
    // recolours the level.
    MaterialRef m = Material::Create(name, base);
    m->emissionStrength = emission;
    m->specular = 0.05f;
    m->rimStrength = 0.2f;
    return m;
}

MaterialRef Plain(const char* name, Color c, float specular = 0.08f) {
    MaterialRef m = Material::Create(name, c);
    m->specular = specular;
    return m;
}

engine::Gradient Hexes(std::initializer_list<unsigned> rgb) {
    std::vector<Color> colors;
    for (unsigned c : rgb) colors.push_back(Color::Hex(c));
    return engine::Gradient(colors);
}

// The transparent comparator lets a string_view be looked up without first building a std::string.
struct Fixed {
    std::map<std::string, MaterialRef, std::less<>> byName;
};

Fixed& FixedMaterials() {
    static Fixed f = [] {
        Fixed x;
        MaterialRef ground = Plain("ground", Color::Hex(0xF4F1FA), 0.02f);
        ground->SetColor("_Color2", Color::Hex(0xC9C2DE));
        x.byName["ground"] = ground;
        x.byName["white"] = Plain("white", Color::Hex(0xFFFFFF));
        MaterialRef coin = Plain("coin", Color::Hex(0xFFC93A), 0.9f);
        coin->SetColor("_EmissionColor", Color::Hex(0x9A6200));
        coin->rimStrength = 0.55f;
        x.byName["coin"] = coin;
        MaterialRef finish = Plain("finish", Color::Hex(0xFFFFFF), 0.1f);
        finish->SetColor("_EmissionColor", Color::Hex(0x303030));
        x.byName["finish"] = finish;
        x.byName["checker"] = Plain("checker", Color::Hex(0x2A2440), 0.1f);
        MaterialRef danger = Plain("danger", Color::Hex(0xE0262B), 0.25f);
        danger->SetColor("_EmissionColor", Color::Hex(0x8A0A0A));
        x.byName["danger"] = danger;
        x.byName["dark"] = Plain("dark", Color::Hex(0x3A3550), 0.2f);
        MaterialRef frame = Plain("gateFrame", Color::Hex(0xFFFFFF), 0.3f);
        frame->SetColor("_EmissionColor", Color::Hex(0x2A2A2A));
        x.byName["gateFrame"] = frame;
        // Plain never looks at alpha, so the 0.45 given here needs the transparent blend mode set
        // by hand, unlike in ColourMaterial.
        MaterialRef panel = Plain("gatePanel", Color::Hex(0x56D2FF, 0.45f), 0.6f);
        panel->blend = engine::BlendMode::Transparent;
        panel->SetColor("_EmissionColor", Color::Hex(0x1A6A9A));
        panel->doubleSided = true;
        x.byName["gatePanel"] = panel;
        x.byName["wood"] = Plain("wood", Color::Hex(0xC8875A), 0.05f);
        MaterialRef grass = Plain("grass", Color::Hex(0x8EDB7A), 0.02f);
        grass->SetColor("_Color2", Color::Hex(0x5DB85A));
        x.byName["grass"] = grass;
        return x;
    }();
    return f;
}

}  // namespace

// The reference is mutable: recolour through the materials it holds. Assigning a new handle to a
// field would leave objects already painted with the old material unchanged.
SharedLook& Look() {
    static SharedLook look = [] {
        SharedLook l;
        l.obstacles1 = LevelTint("obj_Or_Obstacles_Mat_1", Color::Hex(0x3A3848), 0.85f);
        l.obstacles1->SetColor("_Color2", Color::Hex(0x1E1C28));
        l.obstacles2 = LevelTint("obj_Or_Obstacles_Mat_2", Color::Hex(0x3A3848), 0.85f);
        l.smallDot = LevelTint("obstaclesSmallDotMat", Color::Hex(0x4A4858), 1.0f);
        // The shirt and side walls skip LevelTint: they start from full-strength base colours
        // rather than a dim base with a raised glow.
        l.player = Material::Create("playerMat", Color::Hex(0x3AA0FF));
        l.player->specular = 0.12f;
        l.sideWalls = Material::Create("sideWallsMat", Color::Hex(0xB9A6FF));
        l.sideWalls->specular = 0.05f;
        l.sideWalls->SetColor("_Color2", Color::Hex(0x8A7AD0));

        // Saturated pastels: the track (outer) and its inner strips pair by index, so each
        // inner key is a lighter partner of the outer key at the same place.
        l.outer = Hexes({0xFF5C8A, 0x7C5CFF, 0x16C6B7, 0xFF8A3D, 0x3AA0FF, 0x8BD93A});
        l.inner = Hexes({0xFFB0C8, 0xC2B2FF, 0x8CF0E4, 0xFFC59E, 0xA6D4FF, 0xCDF29C});
        // The father's shirt and the progress bar: a partner that stands out on each track colour.
        l.progress = Hexes({0x2F8FFF, 0xFF9F1C, 0xFF4F7B, 0x6A4CFF, 0xFF7A2A, 0x8E5CFF});
        // Five keys, where the other three gradients have six, so an index valid for those can run
        // past the end here.
        l.walls = Hexes({0xFFD3E0, 0xDCD3FF, 0xC9F5EF, 0xFFE3CC, 0xD4E9FF});
        return l;
    }();
    return look;
}

// A new fixed material needs only an entry in the map, but a new palette material needs a line
// here and its name in NamedMaterialNames.
MaterialRef NamedMaterial(std::string_view name) {
    SharedLook& l = Look();
    if (name == "obstacle1") return l.obstacles1;
    if (name == "obstacle2") return l.obstacles2;
    if (name == "smallDot") return l.smallDot;
    if (name == "player") return l.player;
    if (name == "sideWalls") return l.sideWalls;
    auto& fixed = FixedMaterials().byName;
    auto it = fixed.find(name);
    return it == fixed.end() ? nullptr : it->second;
}

// The palette names come first, then the fixed ones in the map's alphabetical order.
std::vector<std::string> NamedMaterialNames() {
    std::vector<std::string> out = {"obstacle1", "obstacle2", "smallDot", "sideWalls", "player"};
    for (auto& [k, v] : FixedMaterials().byName) out.push_back(k);
    return out;
}

// The key is the exact float values, so colours that differ by a rounding error get separate
// materials. Emission alpha is not part of it: two calls differing only there share the first
// one's material. Changing a returned material does not move its key, so later requests for the
// original colour get the changed one.
MaterialRef ColourMaterial(Color color, Color emission) {
    using Key = std::tuple<float, float, float, float, float, float, float>;
    static std::map<Key, MaterialRef> cache;
    const Key key{color.r, color.g, color.b, color.a, emission.r, emission.g, emission.b};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    MaterialRef m = Material::Create("colour", color);
    m->specular = 0.1f;
    // An alpha of 0.99 already blends; exactly 1 keeps the material's default mode.
    if (color.a < 1.0f) m->blend = engine::BlendMode::Transparent;
    if (emission.r > 0.0f || emission.g > 0.0f || emission.b > 0.0f) m->SetColor("_EmissionColor", emission);
    cache.emplace(key, m);
    return m;
}

}  // namespace game::content
