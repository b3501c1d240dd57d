/*
 * All draws share one Mersenne Twister, so a result depends on the seed and on every draw made
 * before it.
 */
#include "Engine/Random/Random.h"

#include <random>

namespace Engine {

namespace {
std::mt19937& Generator() {
    // The fixed seed makes runs repeat even without InitState.
    static std::mt19937 generator(5489u);
    return generator;
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without advancing the generator.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // The distribution includes its upper bound, hence the minus one.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive)
        return minInclusive;
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // 24 random bits give every float step of [0, 1], both ends included.
    const std::uint32_t bits = Generator()() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

}  // namespace Engine
