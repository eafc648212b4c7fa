// The pile's answer to the balls on it.
#include "game/progress/StackController.h"

namespace {
const bool kAnswersForThePile = [] {
    game::BallPile::SetLocator([]() -> game::BallPile* { return StackController::_instance(); });
    return true;
}();
}  // namespace

void StackController::LoseOneBall() { DeStackOneObjFunc(); }
