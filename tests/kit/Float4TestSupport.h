#pragma once

#include "core/kit/Float4.h"

#include <array>
#include <cstdint>
#include <cstring>

/** The four lanes of a vector, lane 0 first. */
inline std::array<float, 4> lanesOf (const Float4& v)
{
    std::array<float, 4> lanes;
    std::memcpy (lanes.data(), &v, sizeof (lanes));
    return lanes;
}

inline uint32_t bitsOf (float f)
{
    uint32_t bits;
    std::memcpy (&bits, &f, sizeof (bits));
    return bits;
}

/** Bit patterns, so that signed zeros and NaN payloads compare exactly. */
inline std::array<uint32_t, 4> laneBitsOf (const Float4& v)
{
    const auto lanes = lanesOf (v);
    return { bitsOf (lanes[0]), bitsOf (lanes[1]), bitsOf (lanes[2]), bitsOf (lanes[3]) };
}

inline std::array<uint32_t, 4> laneBitsOf (float a, float b, float c, float d)
{
    return laneBitsOf (make (a, b, c, d));
}

/** The value through memory the compiler cannot see into, so that an
    operation on it runs on the processor instead of being folded at compile
    time (the compiler folds out-of-range conversions differently). */
inline Float4 opaque (const Float4& v)
{
    volatile float lanes[4];
    const auto in = lanesOf (v);
    for (size_t k = 0; k < 4; ++k)
        lanes[k] = in[k];
    return make (lanes[0], lanes[1], lanes[2], lanes[3]);
}
