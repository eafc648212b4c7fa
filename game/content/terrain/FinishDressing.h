// How a finish area is dressed beyond its lanes, gates, line and cage: a winners' podium, a
// great arch, a plaza with steps, a harbour pier. The dressing is looks only (nothing is
// baked or hit by a tap), round and behind the floor the family dances on, so the kids, the
// cage, the reward run and the finish camera work the same under every style.
//
// By default a level's theme chooses (harbour and beach a pier, city and temple a plaza,
// candy, toys, clouds and moon a podium, the others an arch; a level with no theme keeps the
// plain lanes); the "FinishDressing" component on the finish area picks one by name.
#pragma once

#include "engine/core/Behaviour.h"

#include <string_view>

namespace game::terrain {

enum class FinishStyle { Theme, Lanes, Podium, Arch, Plaza, Pier };

const char* ToString(FinishStyle style);
// The style the theme named `theme` gets (Lanes for a name no theme has).
FinishStyle StyleOfTheme(std::string_view theme);

// On the finish area: builds the dressing when the level starts (the level's theme is read
// then), under a child "dressing".
class FinishDressingLook : public engine::Behaviour {
public:
    FinishStyle style = FinishStyle::Theme;
    void Start() override;
    // What was built (Theme resolved), Lanes before Start.
    FinishStyle built() const { return built_; }

private:
    FinishStyle built_ = FinishStyle::Lanes;
};

// Sets the style of the finish area `area` (adding its look when the area has none).
void DressFinish(engine::GameObject* area, FinishStyle style);

}  // namespace game::terrain
