#pragma once

#include "core/kit/Float4.h"

/** A second-order recursive filter in transposed direct form II, four
    independent lanes at once: each lane has its own coefficients and state.

    The designs compute coefficients per lane and return them normalised so
    that a0 = 1; a new design can be set between any two samples without
    touching the filter's memory.
*/
struct Biquad4
{
    struct Coefficients
    {
        Float4 b0, b1, b2, a1, a2;
    };

    Biquad4() noexcept = default;

    void setCoefficients (const Coefficients& c) noexcept
    {
        b0 = c.b0;
        b1 = c.b1;
        b2 = c.b2;
        a1 = c.a1;
        a2 = c.a2;
    }

    void reset() noexcept
    {
        z1 = zero();
        z2 = zero();
    }

    Float4 processSample (const Float4& x) noexcept
    {
        const Float4 y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    /** Every coefficient times 1 / a0, the reciprocal taken once. */
    static Coefficients normalise (const Float4& b0, const Float4& b1, const Float4& b2,
                                   const Float4& a0, const Float4& a1, const Float4& a2) noexcept;

    /** 0 dB at the centre frequency. */
    static Coefficients makeBandPass (const Float4& sampleRate, const Float4& frequency, const Float4& q) noexcept;

    /** gain is linear (1 = 0 dB); the boost or cut is applied as sqrt (gain). */
    static Coefficients makePeak (const Float4& sampleRate, const Float4& frequency,
                                  const Float4& q, const Float4& gain) noexcept;
    static Coefficients makeLowShelf (const Float4& sampleRate, const Float4& frequency,
                                      const Float4& q, const Float4& gain) noexcept;
    static Coefficients makeHighShelf (const Float4& sampleRate, const Float4& frequency,
                                       const Float4& q, const Float4& gain) noexcept;

    /** Butterworth: the damping is fixed at sqrt 2, so these take no Q. */
    static Coefficients makeHighPass (const Float4& sampleRate, const Float4& frequency) noexcept;
    static Coefficients makeLowPass (const Float4& sampleRate, const Float4& frequency) noexcept;

    Float4 b0, b1, b2;
    Float4 a1, a2;
    Float4 z1, z2;
};
