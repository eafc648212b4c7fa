#include "game/debug/StateDump.h"

namespace game {

void DumpState(nlohmann::json& out) { (void)out; }

}  // namespace game
