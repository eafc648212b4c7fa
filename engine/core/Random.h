// The engine's seedable uniform generator. Integer ranges exclude the top; float ranges
// include both ends.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace engine::Random {
void InitState(uint64_t seed);
int Range(int minInclusive, int maxExclusive);        // returns min when the range is empty
float Range(float minInclusive, float maxInclusive);
float Value();                                        // [0, 1]
Vec3 InsideUnitSphere();
}  // namespace engine::Random
