// The father's life: what each kind of harm costs him, and how it comes back. The life bar
// shows it while it is below full; at 0 the attempt is lost.
#pragma once

#include <string>

namespace game::life {

// Standing in a guard's range: this much every 0.1 s (4 s from full to nothing). A kicked
// guard stops costing anything at once.
inline constexpr float kGuardDrainPerTick = 0.025f;
// A boss shot that reaches him: a quarter of his life, so four hits end the fight.
inline constexpr float kBossShotCost = 0.25f;
// Out of harm's way this long, his life refills at this rate until it is full again.
inline constexpr float kRefillDelaySeconds = 2.0f;
inline constexpr float kRefillPerSecond = 0.1f;

// What ended an attempt, in a word (the difficulty report counts them): "shot", "boss",
// "melee", "sweeper", "guards" (life drained in their ranges), "balls" (the stack ran out).
// Empty while the father lives; the scene's set-up clears it.
inline std::string lastDeathCause;
inline void NoteDeath(const char* cause) {
    if (lastDeathCause.empty()) lastDeathCause = cause;
}

}  // namespace game::life
