/*
 * Keeps one material per name and hands it out again on each later request. Paint, Gloss and Glow
 * differ in the surface values they pass to the cache, and the Palette functions fix the names and
 * colours of the recurring parts.
 */
#include "game/look/RigPalette.h"

#include <map>
#include <string>

namespace game::rigs {

using engine::Color;
using engine::Material;
using engine::MaterialRef;

namespace {
// std::less<> lets find take a string_view without building a string first.
std::map<std::string, MaterialRef, std::less<>>& Cache() {
    static std::map<std::string, MaterialRef, std::less<>> cache;
    return cache;
}

// On a hit the colour, specular and rim arguments are ignored: the first caller's values stay.
MaterialRef Cached(std::string_view name, Color color, float specular, float rim) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    MaterialRef m = Material::Create("rig." + std::string(name), color);
    m->specular = specular;
    m->rimStrength = rim;
    cache.emplace(std::string(name), m);
    return m;
}
}  // namespace

MaterialRef Paint(std::string_view name, Color color, float specular) { return Cached(name, color, specular, 0.3f); }

MaterialRef Gloss(std::string_view name, Color color) { return Cached(name, color, 0.6f, 0.35f); }

// Emission is written on each call, even on a cache hit, so the latest caller sets the glow for
// all who share the name.
MaterialRef Glow(std::string_view name, Color color, float strength) {
    MaterialRef m = Cached(name, color, 0.2f, 0.2f);
    m->SetColor("_EmissionColor", color);
    m->emissionStrength = strength;
    return m;
}

namespace Palette {
MaterialRef Eye() { return Gloss("eye", Color::Hex(0x1E1A2E)); }
MaterialRef EyeShine() {
    MaterialRef m = Paint("eyeShine", Color::White(), 0.0f);
    m->unlit = true;
    return m;
}
MaterialRef Cheek() { return Paint("cheek", Color::Hex(0xFF9AA8), 0.05f); }
MaterialRef Mouth() { return Paint("mouth", Color::Hex(0x8E2B3A), 0.2f); }
// Out-of-range tones are clamped: -1 gives "skin0" and 9 gives "skin4".
MaterialRef Skin(int tone) {
    static const unsigned kTones[5] = {0xFFD3AE, 0xFFC293, 0xEBA26A, 0xC07845, 0x85502F};
    int i = tone < 0 ? 0 : (tone > 4 ? 4 : tone);
    return Paint("skin" + std::to_string(i), Color::Hex(kTones[i]), 0.08f);
}
MaterialRef Hair(int shade) {
    static const unsigned kShades[6] = {0x2A2230, 0x5A3A28, 0x8E4E2A, 0xD2662E, 0xF2C35B, 0xB8B4B0};
    int i = shade < 0 ? 0 : (shade > 5 ? 5 : shade);
    return Paint("hair" + std::to_string(i), Color::Hex(kShades[i]), 0.18f);
}
MaterialRef Metal() { return Gloss("metal", Color::Hex(0x3A3D46)); }
}  // namespace Palette

}  // namespace game::rigs
