#pragma once

#include <cstdint>

/** A seeded xorshift64* generator: the only source of irregularity in the
    artwork, so every run draws the same grain, streaks and sparkles. */
class NoiseSource
{
public:
    explicit NoiseSource (uint64_t seed) : state (seed != 0 ? seed : 0x9e3779b97f4a7c15ull) {}

    uint64_t next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545f4914f6cdd1dull;
    }

    /** Uniform in [0, 1), from the top 24 bits, exact in a float. */
    float nextFloat() { return (float) (next() >> 40) * (1.0f / 16777216.0f); }

    /** Uniform in [low, high). */
    float nextFloat (float low, float high) { return low + (high - low) * nextFloat(); }

private:
    uint64_t state;
};
