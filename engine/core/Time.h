// The game clock, read by behaviours. All values come from the current world; a headless
// run or a test drives them with a virtual clock.
#pragma once

#include "engine/core/World.h"

namespace engine::Time {
inline float time() { return float(World::Current().time()); }
inline double timeAsDouble() { return World::Current().time(); }
inline float deltaTime() { return World::Current().deltaTime(); }
inline float unscaledDeltaTime() { return World::Current().unscaledDeltaTime(); }
inline float fixedDeltaTime() { return World::Current().fixedDeltaTime(); }
inline void SetFixedDeltaTime(float s) { World::Current().SetFixedDeltaTime(s); }
inline float timeScale() { return World::Current().timeScale(); }
inline void SetTimeScale(float s) { World::Current().SetTimeScale(s); }
inline uint64_t frameCount() { return World::Current().frameCount(); }
inline float realtimeSinceStartup() { return float(World::Current().realtimeSinceStartup()); }
inline float timeSinceLevelLoad() { return float(World::Current().time()); }
}  // namespace engine::Time
