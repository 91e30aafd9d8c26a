// Seedable uniform random numbers (xoshiro128**). Same seed, same sequence, on every machine.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class Rng {
public:
    explicit Rng(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    float Range(float min, float max);
    // [0, 1]
    float Value();
    // The generator's words, for state digests.
    std::array<uint32_t, 4> state() const { return {s_[0], s_[1], s_[2], s_[3]}; }

private:
    uint32_t s_[4];
};

// The current world's generator, for game code.
class Random {
public:
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float min, float max);
    static float value();
};

} // namespace engine
