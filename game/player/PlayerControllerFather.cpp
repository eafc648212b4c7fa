// The father's answers to what the rest of the level asks of him.
#include "game/player/PlayerController.h"

namespace {
const bool kAnswersForTheFather = [] {
    game::Father::SetLocator([]() -> game::Father* { return PlayerController::_instance(); });
    return true;
}();
}  // namespace

engine::Transform* PlayerController::FatherTransform() { return transform(); }
void PlayerController::DropAutoTarget() { isAutoTargetSelected = false; }
engine::Coroutine PlayerController::FallAndLose() { return DelayFunc("gameovercall"); }
