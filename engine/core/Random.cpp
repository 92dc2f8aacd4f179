// The engine's seeded generator. The distributions are our own, so a seed gives the same numbers with
// every standard library.
#include "engine/core/Random.h"

#include <limits>
#include <random>

namespace engine {

namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 engine;
    return engine;
}

constexpr int kFloatMantissaBits = 24;

}  // namespace

void Random::seed(uint64_t seed) { generator().seed(seed); }

int Random::uniformInt(int min, int max) {
    if (max <= min) return min;
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min)) + 1;
    // Values below `threshold` would make the low residues more likely; drawing again removes the bias.
    const uint64_t threshold = (std::numeric_limits<uint64_t>::max() - range + 1) % range;
    uint64_t value = generator()();
    while (value < threshold) value = generator()();
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(value % range));
}

float Random::uniformSigned() {
    constexpr uint64_t kSteps = uint64_t{1} << kFloatMantissaBits;
    const uint64_t value = generator()() >> (64 - kFloatMantissaBits);
    return static_cast<float>(value) / static_cast<float>(kSteps - 1) * 2.0f - 1.0f;
}

}  // namespace engine
