// A material: how a surface looks. Materials are shared assets; every renderer that refers to
// one shows its colours, so changing a shared material recolours all of them at once. A
// renderer's material() makes (once) a private copy for that renderer alone.
//
// Colours are named properties, as level data and game code address them:
//   "_Color"          the main (albedo) colour
//   "_Color2"         when present, a second colour the surface fades to toward the bottom
//                     of its mesh (walls, ground strips)
//   "_EmissionColor"  light the surface gives off by itself (obstacles, danger, coins' glint)
// Colours are written as designers pick them (sRGB); the renderer lights them in linear space.
#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Material;
using MaterialRef = std::shared_ptr<Material>;

enum class BlendMode {
    Opaque,
    Transparent,  // alpha blended, drawn after opaque objects, far to near
    Additive,     // glows: sparks, pickups' halos
};

class Material {
public:
    // "_Color" is `mainColor`, "_EmissionColor" black.
    static MaterialRef Create(std::string name, Color mainColor = Color::White());
    // A copy with its own colours; its name gets " (Instance)" appended.
    MaterialRef Clone() const;

    std::string name;

    // Look options.
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;             // colour as is: no light, no shadow (effects, sky props)
    float emissionStrength = 1.0f;  // multiplies "_EmissionColor"
    float rimStrength = 0.25f;      // soft light on the silhouette, from the sky
    float specular = 0.15f;         // small highlight (coins, balls); 0 for a matte surface
    bool doubleSided = false;

    Color color() const { return GetColor("_Color"); }
    void SetMainColor(Color c) { SetColor("_Color", c); }

    void SetColor(std::string_view property, Color c);
    // A missing property reads as black (as an unset emission would).
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }

    // Bumped on every change; the renderer uses it to see edits.
    uint64_t version() const { return version_; }
    uint64_t uid() const { return uid_; }

    Material();

private:
    std::vector<std::pair<std::string, Color>> colors_;
    uint64_t version_ = 1;
    uint64_t uid_;
};

}  // namespace engine
