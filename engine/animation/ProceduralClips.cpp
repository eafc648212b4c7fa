/*
 * Collects the shared clips into one table, built on first use, and searches it by name from front
 * to back.
 */
#include "engine/animation/ProceduralClips.h"

namespace engine::Clips {

namespace {
const std::vector<ClipRef>& All() {
    // A clip left out of this list still plays through its own function, but ByName cannot find it
    // and Names does not report it.
    static const std::vector<ClipRef> all = [] {
        std::vector<ClipRef> v = {Idle(),    Walk(),     Run(),      Slide(),     Jump(),      Die(),
                                  Dance(0),  Dance(1),   Dance(2),   Dance(3),    Kick(1),     Kick(2),
                                  Aim(),     GetHit(),   Attack(),   Talk(),      Fail(1),     Fail(2),
                                  PaceLeft(), PaceRight(), DiveLeft(), DiveRight(), FallBack(1), FallBack(2),
                                  GateClosed(), GateOpen(), GateClose(), CageDoorClosed(), CageDoorOpen()};
        // IdleDance counts from 1 to 7, while Dance above counts from 0.
        for (int i = 1; i <= 7; ++i) v.push_back(IdleDance(i));
        return v;
    }();
    return all;
}
}  // namespace

ClipRef ByName(std::string_view name) {
    for (const ClipRef& c : All()) {
        if (c->name == name) return c;
    }
    return nullptr;
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const ClipRef& c : All()) out.push_back(c->name);
    return out;
}

}  // namespace engine::Clips
