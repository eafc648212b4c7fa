// The reward area at the end of a level ("Level_End_Mini_Game_Parent"): the start of the
// reward run, five multiplier gates shuffled between the three lanes, the confetti trigger,
// the finish, the kids' places and their cage. See Prefabs.h for its layout.
#pragma once

#include "engine/core/GameObject.h"

namespace game::prefabs {

inline constexpr float kFinishAreaLength = 26.0f;  // from the entrance to just past the finish
inline constexpr float kFinishAreaWidth = 24.0f;
inline constexpr float kFinishLineZ = 25.0f;       // local z of the "Finish" trigger

engine::GameObject* BuildFinishArea(engine::Transform* parent, int kidCount = 3);

}  // namespace game::prefabs
