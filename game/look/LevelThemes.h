// The places a level can be: a meadow, a beach, a harbour, a city's rooftops, the moon... Each
// theme is its own ground (the track, its inner strips and the finish floor), its own edges
// (walls and studs), its own backdrop and sky, and its own finish arch; the props that stand
// round the track are written into each level file by the level generator in the theme's
// family (tools/level_generator/level_kit.py keeps the same list of names).
//
// A level names its theme with the "LevelTheme" component ({"type": "LevelTheme", "theme":
// "harbour", "variant": 2}); a level without one keeps the colours its level number cycles
// to. The variant is the time of day the place is seen at (0 day, 1 sunset, 2 dusk, 3 dawn
// mist): the sky and the light on the ground change with it, so the levels that share a place
// still open on different pictures.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace game::content {

enum class FinishArch {
    Round,    // round posts with balls on top (meadow, candy, toys)
    Square,   // square pillars and a flat beam (city, temple, harbour)
    Pointed,  // posts with cones on top (snow, forest, desert)
    Crystal,  // glowing shards (cave, moon, volcano)
};

struct LevelTheme {
    const char* name;
    engine::Color track;        // the walkable ground ("obstacle1")
    engine::Color stripe;       // the inner strips and the finish lanes ("obstacle2")
    engine::Color walls;        // the edges ("sideWalls")
    engine::Color studs;        // the dots on the edges ("smallDot")
    engine::Color floor;        // the finish area's floor ("ground")
    engine::Color checker;      // the finish line's dark squares ("checker")
    engine::Color skyTop, skyHorizon;
    FinishArch arch;
    engine::Color archColor, archTop;
};

const std::vector<LevelTheme>& LevelThemes();
// Null for a name no theme has.
const LevelTheme* FindLevelTheme(std::string_view name);

// On a level's records: paints the shared materials, the cameras' sky and the finish area in
// the theme's colours when the level starts (after the set-up's own colouring).
inline constexpr int kThemeVariants = 4;

// `t` seen at time of day `variant` (0..kThemeVariants-1).
LevelTheme ThemeAt(const LevelTheme& t, int variant);

class LevelThemeLook : public engine::Behaviour {
public:
    std::string theme;
    int variant = 0;
    void Start() override;
    // Paints the run's shared look and every camera's sky with `t`, and dresses `level`'s
    // finish area with the theme's arch. Null `t`: back to the look every level starts from.
    static void Apply(const LevelTheme* t, engine::GameObject* level);
};

}  // namespace game::content
