/*
 * Computes filter coefficients for four lanes at once, each lane with its own sample rate,
 * frequency, Q and gain. The pass designs work from the tangent of half the normalised angle, the
 * peak and shelves from the sine and cosine of the whole angle. Nothing here touches a running
 * filter: a result takes effect once it is given to setCoefficients. Inputs are used as given, so
 * frequency must lie between 0 and half the sample rate, with q and gain above 0.
 */
#include "core/kit/Biquad4.h"

namespace
{
    constexpr float pi = 3.1415927f;

    /** Damping of the Butterworth designs. */
    Float4 butterworthDamping() noexcept
    {
        static const Float4 two = splat (2.0f);
        return sqrt4 (two);
    }

    /** The shared terms of the shelving designs: A = sqrt (gain), the cosine
        of the normalised frequency and beta = sin (w) * sqrt (A) / Q. */
    struct ShelfTerms
    {
        Float4 a, c, beta;
    };

    ShelfTerms makeShelfTerms (const Float4& sampleRate, const Float4& frequency,
                               const Float4& q, const Float4& gain) noexcept
    {
        ShelfTerms t;
        t.a = sqrt4 (gain);
        Float4 s;
        sincos4 (2.0f * pi * frequency / sampleRate, s, t.c);
        // t.a is already a root, so this takes the fourth root of gain: for gain 16, A is 4 and
        // beta is 2 * sin (w) / Q.
        t.beta = s * sqrt4 (t.a) / q;
        return t;
    }
}

Biquad4::Coefficients Biquad4::normalise (const Float4& b0, const Float4& b1, const Float4& b2,
                                          const Float4& a0, const Float4& a1, const Float4& a2) noexcept
{
    // a0 must not be 0. It is left out of the result because processSample takes it as 1.
    const Float4 inverse = one() / a0;
    return { b0 * inverse, b1 * inverse, b2 * inverse, a1 * inverse, a2 * inverse };
}

Biquad4::Coefficients Biquad4::makeBandPass (const Float4& sampleRate, const Float4& frequency, const Float4& q) noexcept
{
    // At a quarter of the sample rate k is about 1; with q = 1, n is then 1/3, b0 1/3, b2 -1/3 and
    // a2 1/3.
    const Float4 k = one() / tan4 (pi * frequency / sampleRate);
    const Float4 kSquared = k * k;
    const Float4 n = one() / (k / q + 1.0f + kSquared);

    Coefficients c;
    c.b0 = n * k / q;
    c.b1 = zero();
    c.b2 = -n * k / q;
    c.a1 = 2.0f * n * (1.0f - kSquared);
    c.a2 = (1.0f - k / q + kSquared) * n;
    return c;
}

Biquad4::Coefficients Biquad4::makePeak (const Float4& sampleRate, const Float4& frequency,
                                         const Float4& q, const Float4& gain) noexcept
{
    // The numerator multiplies alpha by a and the denominator divides by it, so the centre gain is
    // a * a = gain. At gain 1 the two match and the signal passes unchanged.
    const Float4 a = sqrt4 (gain);
    Float4 sinW, cosW;
    sincos4 (2.0f * pi * frequency / sampleRate, sinW, cosW);
    const Float4 alpha = sinW * 0.5f / q;
    const Float4 a0 = 1.0f + alpha / a;

    Coefficients c;
    c.b0 = (1.0f + alpha * a) / a0;
    c.b1 = -2.0f * cosW / a0;
    c.b2 = (1.0f - alpha * a) / a0;
    c.a1 = c.b1;
    c.a2 = (1.0f - alpha / a) / a0;
    return c;
}

Biquad4::Coefficients Biquad4::makeLowShelf (const Float4& sampleRate, const Float4& frequency,
                                             const Float4& q, const Float4& gain) noexcept
{
    const auto t = makeShelfTerms (sampleRate, frequency, q, gain);
    const Float4 aPlus = t.a + 1.0f;
    const Float4 aMinus = t.a - 1.0f;
    // These signs give the full gain at 0 Hz and a gain of 1 at half the sample rate.
    const Float4 a0 = aPlus + aMinus * t.c + t.beta;

    Coefficients c;
    c.b0 = t.a * (aPlus - aMinus * t.c + t.beta) / a0;
    c.b1 = 2.0f * t.a * (aMinus - aPlus * t.c) / a0;
    c.b2 = t.a * (aPlus - aMinus * t.c - t.beta) / a0;
    c.a1 = -2.0f * (aMinus + aPlus * t.c) / a0;
    c.a2 = (aPlus + aMinus * t.c - t.beta) / a0;
    return c;
}

Biquad4::Coefficients Biquad4::makeHighShelf (const Float4& sampleRate, const Float4& frequency,
                                              const Float4& q, const Float4& gain) noexcept
{
    const auto t = makeShelfTerms (sampleRate, frequency, q, gain);
    const Float4 aPlus = t.a + 1.0f;
    const Float4 aMinus = t.a - 1.0f;
    // The low shelf with the cosine's sign flipped and b1 and a1 negated, which moves the gain to
    // the high end.
    const Float4 a0 = aPlus - aMinus * t.c + t.beta;

    Coefficients c;
    c.b0 = t.a * (aPlus + aMinus * t.c + t.beta) / a0;
    c.b1 = -2.0f * t.a * (aMinus + aPlus * t.c) / a0;
    c.b2 = t.a * (aPlus + aMinus * t.c - t.beta) / a0;
    c.a1 = 2.0f * (aMinus - aPlus * t.c) / a0;
    c.a2 = (aPlus - aMinus * t.c - t.beta) / a0;
    return c;
}

Biquad4::Coefficients Biquad4::makeHighPass (const Float4& sampleRate, const Float4& frequency) noexcept
{
    const Float4 d = butterworthDamping();
    const Float4 k = tan4 (pi * frequency / sampleRate);
    const Float4 kSquared = k * k;
    const Float4 n = one() / (1.0f + d * k + kSquared);

    Coefficients c;
    c.b0 = n;
    // b0 + b1 + b2 is 0, so a constant input settles to 0.
    c.b1 = -2.0f * n;
    c.b2 = n;
    c.a1 = 2.0f * n * (kSquared - 1.0f);
    c.a2 = (1.0f - d * k + kSquared) * n;
    return c;
}

Biquad4::Coefficients Biquad4::makeLowPass (const Float4& sampleRate, const Float4& frequency) noexcept
{
    const Float4 d = butterworthDamping();
    const Float4 k = one() / tan4 (pi * frequency / sampleRate);
    const Float4 kSquared = k * k;
    const Float4 n = one() / (d * k + 1.0f + kSquared);

    Coefficients c;
    c.b0 = n;
    // The numerator sums to 4n, as does 1 + a1 + a2, so a constant input keeps its level.
    c.b1 = 2.0f * n;
    c.b2 = n;
    c.a1 = 2.0f * n * (1.0f - kSquared);
    c.a2 = (1.0f - d * k + kSquared) * n;
    return c;
}
