// The engine's uniform random integers, from a generator seeded explicitly so that runs replay.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(uint64_t seed);
    // A uniform integer in [min, max], both included.
    static int uniformInt(int min, int max);
    // A uniform float in [-1, 1], for the variances of particles.
    static float uniformSigned();
};

// The engine's uniform random integer in a closed range.
inline int random(int min, int max) { return Random::uniformInt(min, max); }

}  // namespace engine
