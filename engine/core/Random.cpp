/*
 * All draws come from one shared Mersenne Twister with a fixed default seed, so the same calls in
 * the same order repeat the same sequence until InitState reseeds it.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937_64& gen() {
    static std::mt19937_64 g(0x5EEDB21Dull);
    return g;
}
}  // namespace

void Random::InitState(uint64_t seed) { gen().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Draw on a closed grid so both ends can come up.
    constexpr uint64_t kSteps = (1ull << 24);
    // k runs from 0 to 2^24 inclusive; those two ends give exactly the factors 0 and 1.
    uint64_t k = gen()() % (kSteps + 1);
    return minInclusive + (maxInclusive - minInclusive) * float(double(k) / double(kSteps));
}

float Random::Value() { return Range(0.0f, 1.0f); }

// Rejection sampling: cube points outside the ball, about 48% of them, are redrawn, which keeps
// the density uniform.
Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
