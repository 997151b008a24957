/*
 * Checks the four-lane biquad at three levels: the frequency responses of its designs, the bits of
 * their coefficients, and the samples the running filter puts out. Responses are worked out in
 * double precision straight from the coefficients, so they do not depend on the filter's own
 * arithmetic. The lane checks compare bits, since a tolerance could hide a value leaking from one
 * lane into another. The filter checks feed processSample one sample at a time and follow z1 and
 * z2 through a change of coefficients and a reset.
 */
#include "core/kit/Biquad4.h"
#include "Float4TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>

namespace
{
    // The same rate in every lane, so half the rate is 22050 Hz and a quarter of it 11025 Hz.
    const Float4 rate = splat (44100.0f);

    /** |H (e^jw)| of lane k of a design, evaluated in double precision. */
    double magnitudeAt (const Biquad4::Coefficients& c, int k, double frequency, double sampleRate)
    {
        const auto lane = [k] (const Float4& v) { return (double) lanesOf (v)[(size_t) k]; };
        // One sample of delay at this frequency: 1 at 0 Hz and -1 at half the sample rate. The
        // denominator below starts at 1.0 because the coefficients come already divided by a0.
        const std::complex<double> z1 = std::polar (1.0, -2.0 * M_PI * frequency / sampleRate);
        const std::complex<double> z2 = z1 * z1;
        return std::abs ((lane (c.b0) + lane (c.b1) * z1 + lane (c.b2) * z2)
                         / (1.0 + lane (c.a1) * z1 + lane (c.a2) * z2));
    }

    // Flattens a design to field * 4 + lane, with the fields in the order b0, b1, b2, a1, a2, so
    // lane 2 of a1 lands at 3 * 4 + 2 = 14.
    std::array<uint32_t, 20> bitsOfAll (const Biquad4::Coefficients& c)
    {
        std::array<uint32_t, 20> bits;
        const Float4* fields[] = { &c.b0, &c.b1, &c.b2, &c.a1, &c.a2 };
        for (size_t f = 0; f < 5; ++f)
            for (size_t k = 0; k < 4; ++k)
                bits[f * 4 + k] = laneBitsOf (*fields[f])[k];
        return bits;
    }
}

TEST (Biquad4, DesignsHaveTheirResponses)
{
    // The peak and shelf designs take their gain as an amplitude ratio, so decibels are divided by
    // 20: +6 dB is about 1.995 and -12 dB about 0.251.
    const float sixDecibels = std::pow (10.0f, 6.0f / 20.0f);
    const float cutTwelve = std::pow (10.0f, -12.0f / 20.0f);
    // The Butterworth magnitude at its cutoff, about 0.707 or -3 dB.
    const double root = std::sqrt (0.5);

    struct Point
    {
        double frequency, magnitude;
    };

    struct Case
    {
        const char* name;
        Biquad4::Coefficients coefficients;
        std::vector<Point> points;
    };

    // Each point is a frequency where the ideal response is known: the centre or cutoff, 0 Hz,
    // half the rate, or far from the centre. The band-pass point at 5 Hz is a close one: a
    // bilinear design with Q 2.5 at 1000 Hz still passes about 0.001997 there, just inside the
    // tolerance of 2.0e-3.
    const Case cases[] = {
        { "band-pass", Biquad4::makeBandPass (rate, splat (1000.0f), splat (2.5f)), { { 1000.0, 1.0 }, { 5.0, 0.0 } } },
        { "peak +6 dB", Biquad4::makePeak (rate, splat (2000.0f), splat (1.0f), splat (sixDecibels)),
          { { 2000.0, sixDecibels }, { 5.0, 1.0 }, { 22050.0, 1.0 } } },
        { "peak -12 dB", Biquad4::makePeak (rate, splat (500.0f), splat (4.0f), splat (cutTwelve)),
          { { 500.0, cutTwelve }, { 20000.0, 1.0 } } },
        { "low shelf +6 dB", Biquad4::makeLowShelf (rate, splat (300.0f), splat (0.707f), splat (sixDecibels)),
          { { 0.0, sixDecibels }, { 22050.0, 1.0 } } },
        { "high shelf -12 dB", Biquad4::makeHighShelf (rate, splat (3000.0f), splat (0.707f), splat (cutTwelve)),
          { { 0.0, 1.0 }, { 22050.0, cutTwelve } } },
        { "high-pass", Biquad4::makeHighPass (rate, splat (200.0f)), { { 0.0, 0.0 }, { 200.0, root }, { 22050.0, 1.0 } } },
        { "low-pass", Biquad4::makeLowPass (rate, splat (5000.0f)), { { 0.0, 1.0 }, { 5000.0, root }, { 22050.0, 0.0 } } },
    };

    // The designs are made from splats, so all four lanes must meet the same magnitude.
    for (const auto& c : cases)
        for (const auto& point : c.points)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR (magnitudeAt (c.coefficients, k, point.frequency, 44100.0), point.magnitude, 2.0e-3)
                    << c.name << " at " << point.frequency << " Hz";
}

TEST (Biquad4, UnityGainDesignsAreIdentitiesAndBandPassIsAntisymmetric)
{
    const Float4 frequency = make (100.0f, 1000.0f, 5000.0f, 15000.0f);
    const Float4 q = make (0.5f, 0.707f, 2.0f, 8.0f);

    // With a gain of 1 the numerator equals the denominator, so the transfer function is 1 at
    // every frequency, whatever the centre and Q of the lane.
    const Biquad4::Coefficients flat[] = {
        Biquad4::makePeak (rate, frequency, q, one()),
        Biquad4::makeLowShelf (rate, frequency, q, one()),
        Biquad4::makeHighShelf (rate, frequency, q, one()),
    };

    for (const auto& c : flat)
    {
        // b0 has to come out as exactly 1 for these frequencies and Qs. A value times its own
        // rounded reciprocal does not give 1 for every input, so other values here could miss by a
        // last bit if the design normalises that way.
        EXPECT_EQ (laneBitsOf (c.b0), laneBitsOf (one()));
        EXPECT_EQ (laneBitsOf (c.b1), laneBitsOf (c.a1));
        EXPECT_EQ (laneBitsOf (c.b2), laneBitsOf (c.a2));

        Biquad4 filter;
        filter.setCoefficients (c);
        // The offset of 0.3 adds a constant part to the sine. Rounding in the filter's memory need
        // not cancel exactly, hence a small tolerance here instead of the bit comparison above.
        for (int i = 0; i < 500; ++i)
        {
            const Float4 x = splat (std::sin (0.05f * (float) i) + 0.3f);
            for (float difference : lanesOf (filter.processSample (x) - x))
                ASSERT_NEAR (difference, 0.0f, 1.0e-5f);
        }
    }

    // With b1 = 0 and b2 = -b0 the numerator is b0 (1 - z^-2), which vanishes at 0 Hz and at half
    // the rate.
    const auto bandPass = Biquad4::makeBandPass (rate, frequency, q);
    EXPECT_TRUE (isZero4 (bandPass.b1));
    EXPECT_EQ (laneBitsOf (bandPass.b2), laneBitsOf (-bandPass.b0));
}

TEST (Biquad4, LanesAreDesignedIndependently)
{
    // Every lane gets its own frequency, Q and gain, so a lane that is swapped or mixed with
    // another cannot match by chance.
    const float frequencies[] = { 80.0f, 700.0f, 4000.0f, 12000.0f };
    const float qs[] = { 0.6f, 1.0f, 2.5f, 6.0f };
    const float gains[] = { 0.25f, 0.9f, 1.5f, 4.0f };
    const Float4 f = make (frequencies[0], frequencies[1], frequencies[2], frequencies[3]);
    const Float4 q = make (qs[0], qs[1], qs[2], qs[3]);
    const Float4 g = make (gains[0], gains[1], gains[2], gains[3]);

    using Design = std::function<Biquad4::Coefficients (const Float4&, const Float4&, const Float4&)>;
    // The wrappers give all six designs one signature; those without a Q or a gain drop the
    // argument.
    const Design designs[] = {
        [] (const Float4& fs, const Float4& qs4, const Float4&) { return Biquad4::makeBandPass (rate, fs, qs4); },
        [] (const Float4& fs, const Float4& qs4, const Float4& gs) { return Biquad4::makePeak (rate, fs, qs4, gs); },
        [] (const Float4& fs, const Float4& qs4, const Float4& gs) { return Biquad4::makeLowShelf (rate, fs, qs4, gs); },
        [] (const Float4& fs, const Float4& qs4, const Float4& gs) { return Biquad4::makeHighShelf (rate, fs, qs4, gs); },
        [] (const Float4& fs, const Float4&, const Float4&) { return Biquad4::makeHighPass (rate, fs); },
        [] (const Float4& fs, const Float4&, const Float4&) { return Biquad4::makeLowPass (rate, fs); },
    };

    for (const auto& design : designs)
    {
        const auto together = bitsOfAll (design (f, q, g));
        for (size_t k = 0; k < 4; ++k)
        {
            // The reference is the same design with one lane's parameters in all four lanes. Lane
            // k of both must agree to the bit, so a lane's result may not depend on its
            // neighbours.
            const auto alone = bitsOfAll (design (splat (frequencies[k]), splat (qs[k]), splat (gains[k])));
            for (size_t field = 0; field < 5; ++field)
                EXPECT_EQ (together[field * 4 + k], alone[field * 4 + k]) << "field " << field << " lane " << k;
        }
    }
}

TEST (Biquad4, ButterworthAtAQuarterOfTheRate)
{
    // At a quarter of the rate the prewarped cutoff tan (pi / 4) is 1, which leaves b0 = 1 / (2 +
    // sqrt (2)), about 0.2929, a1 = 0 and a2 about 0.1716.
    const auto lowPass = Biquad4::makeLowPass (rate, splat (11025.0f));
    const float n = 1.0f / (2.0f + std::sqrt (2.0f));
    EXPECT_FLOAT_EQ (lane0 (lowPass.b0), n);
    EXPECT_FLOAT_EQ (lane0 (lowPass.b1), 2.0f * n);
    // a1 is a difference that cancels, so it is held to an absolute bound: EXPECT_FLOAT_EQ allows
    // only four units in the last place, which is next to nothing around 0.
    EXPECT_NEAR (lane0 (lowPass.a1), 0.0f, 3.0e-7f);
    EXPECT_FLOAT_EQ (lane0 (lowPass.a2), (2.0f - std::sqrt (2.0f)) * n);

    const auto highPass = Biquad4::makeHighPass (rate, splat (11025.0f));
    EXPECT_FLOAT_EQ (lane0 (highPass.b0), n);
    EXPECT_FLOAT_EQ (lane0 (highPass.b1), -2.0f * n);
    EXPECT_NEAR (lane0 (highPass.a1), 0.0f, 3.0e-7f);
}

TEST (Biquad4, NormaliseMultipliesByOneReciprocal)
{
    const Float4 a0 = splat (3.0f);
    // a0 is the fourth argument, between the b and the a coefficients. The comparisons are exact
    // because multiplying by a rounded reciprocal differs from dividing: 5 * (1 / 3) gives
    // 1.66666675 in single precision, 5 / 3 gives 1.66666663.
    const auto c = Biquad4::normalise (splat (1.0f), splat (5.0f), splat (7.0f), a0, splat (10.0f), splat (-11.0f));
    const float inverse = 1.0f / 3.0f;

    EXPECT_EQ (lane0 (c.b0), 1.0f * inverse);
    EXPECT_EQ (lane0 (c.b1), 5.0f * inverse);
    EXPECT_EQ (lane0 (c.b2), 7.0f * inverse);
    EXPECT_EQ (lane0 (c.a1), 10.0f * inverse);
    EXPECT_EQ (lane0 (c.a2), -11.0f * inverse);
}

TEST (Biquad4, FilterStepsMatchTheDifferenceEquation)
{
    // A new filter has zero coefficients, so it is silent until setCoefficients is called, and its
    // input leaves nothing in the memory.
    Biquad4 silent;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE (isZero4 (silent.processSample (splat ((float) i + 1.0f))));
    EXPECT_TRUE (isZero4 (silent.z1));
    EXPECT_TRUE (isZero4 (silent.z2));

    // Four different filters, one per lane, against y = b x - a y in double.
    const auto c = Biquad4::makePeak (rate, make (300.0f, 1000.0f, 3000.0f, 9000.0f), splat (1.5f),
                                      make (0.5f, 2.0f, 3.0f, 0.2f));
    Biquad4 filter;
    filter.setCoefficients (c);

    // Past inputs and outputs of the reference, per lane. They start at zero like the memory of a
    // new filter, and the reference feeds back its own y, never the filter's output.
    double x1[4] {}, x2[4] {}, y1[4] {}, y2[4] {};
    for (int i = 0; i < 400; ++i)
    {
        // The extra 0.5 on every seventh sample adds energy far from the sine's frequency, so all
        // four lanes have something to filter.
        const float input = std::sin (0.3f * (float) i) + (i % 7 == 0 ? 0.5f : 0.0f);
        const auto out = lanesOf (filter.processSample (splat (input)));

        for (size_t k = 0; k < 4; ++k)
        {
            const auto lane = [k] (const Float4& v) { return (double) lanesOf (v)[k]; };
            const double y = lane (c.b0) * input + lane (c.b1) * x1[k] + lane (c.b2) * x2[k]
                             - lane (c.a1) * y1[k] - lane (c.a2) * y2[k];
            // The older value must be taken over before the newer one is overwritten.
            x2[k] = x1[k]; x1[k] = input; y2[k] = y1[k]; y1[k] = y;
            ASSERT_NEAR (out[k], y, 1.0e-4) << "sample " << i << " lane " << k;
        }
    }

    // A new design keeps the memory; reset clears only the memory.
    const auto z1 = laneBitsOf (filter.z1);
    const auto z2 = laneBitsOf (filter.z2);
    filter.setCoefficients (Biquad4::makeLowPass (rate, splat (500.0f)));
    EXPECT_EQ (laneBitsOf (filter.z1), z1);
    EXPECT_EQ (laneBitsOf (filter.z2), z2);

    filter.reset();
    EXPECT_TRUE (isZero4 (filter.z1) && isZero4 (filter.z2));
    // The low-pass coefficients survive the reset, so the filter can go on without a new design.
    EXPECT_FALSE (isZero4 (filter.b0));
}
