// Put on something a player taps to mean "take me there", not "walk to this spot": a ride
// tapped while it waits at the bank means "take me across". The father's controller asks the
// tapped object (or the nearest of its parents carrying one) where the tap sends him.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>
#include <optional>

namespace game {

class TapRedirect final : public engine::Component {
public:
    // Where a tap at `tapped` sends the father; nothing: the tap is an ordinary one.
    std::function<std::optional<engine::Vec3>(engine::Vec3 tapped)> destinationFor;

    std::optional<engine::Vec3> DestinationFor(engine::Vec3 tapped) const {
        return destinationFor ? destinationFor(tapped) : std::nullopt;
    }
};

}  // namespace game
