/*
 * Checks an equaliser filter whose settings glide to new values, by looking at its coefficients
 * rather than its sound. Setters only store targets and start glides; process advances them and
 * redesigns, so the tests call it with silence to move time along. Expected coefficients come from
 * the Biquad4 design functions, given the same rate and the glide's present or target values.
 * Bypass is covered too, as a fade into a flat peak.
 */
#include "reverb/SmoothedBiquad.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Exact equality on lane 0 only, which is enough here because the tests give all four lanes the
// same settings. A design from slightly different inputs would normally fail it.
bool sameCoefficients (const Biquad4& a, const Biquad4::Coefficients& c)
{
    return lane0 (a.b0) == lane0 (c.b0) && lane0 (a.b1) == lane0 (c.b1) && lane0 (a.b2) == lane0 (c.b2)
        && lane0 (a.a1) == lane0 (c.a1) && lane0 (a.a2) == lane0 (c.a2);
}

Biquad4::Coefficients currentCoefficients (const Biquad4& filter)
{
    return { filter.b0, filter.b1, filter.b2, filter.a1, filter.a2 };
}

/** A filter that has designed its type once and has no glide running. */
SmoothedBiquad settledFilter (int type)
{
    // The sample rate has to be in place before process, which does the first design.
    SmoothedBiquad filter;
    filter.sampleRate = splat (48000.0f);
    filter.setType (type);
    filter.process (zero());
    return filter;
}
} // namespace

TEST (SmoothedBiquad, ConstructedFlat)
{
    SmoothedBiquad filter;

    for (const float x : { 1.0f, -0.5f, 0.25f, 0.0f })
        EXPECT_EQ (lane0 (filter.process (splat (x))), x);
}

TEST (SmoothedBiquad, FrequencyGlideTakesExactly256DesignsThenStops)
{
    for (const int type : { highPassEq, peakEq, lowPassEq })
    {
        SCOPED_TRACE (type);
        auto filter = settledFilter (type);
        filter.setGainDb (6.0f);
        filter.setQ (0.7f);
        // This sample lets the gain and Q changes begin before the frequency is touched.
        filter.process (zero());
        filter.setFrequency (5000.0f);

        for (int n = 0; n < 255; ++n)
            filter.process (zero());

        EXPECT_EQ (filter.frequency.countdown, 1);
        filter.process (zero());
        EXPECT_EQ (filter.frequency.countdown, 0);

        // Adding up 256 steps can leave the frequency a rounding error away from 5000, so the
        // expected design takes the value reached, while Q and gain are expected at their targets.
        const Float4 reached = filter.frequency.current;
        EXPECT_NEAR (lane0 (reached), 5000.0f, 0.05f);

        const auto last = currentCoefficients (filter);
        const auto expected = type == highPassEq ? Biquad4::makeHighPass (filter.sampleRate, reached)
                            : type == lowPassEq  ? Biquad4::makeLowPass (filter.sampleRate, reached)
                                                 : Biquad4::makePeak (filter.sampleRate, reached, filter.q.target, filter.gain.target);
        EXPECT_TRUE (sameCoefficients (filter, expected));

        // The design stays as it was: no redesign at the target itself.
        for (int n = 0; n < 10; ++n)
            filter.process (zero());

        EXPECT_TRUE (sameCoefficients (filter, last));
    }
}

TEST (SmoothedBiquad, PassFiltersIgnoreQAndGainUntilTheTypeUsesThem)
{
    auto filter = settledFilter (highPassEq);
    const auto before = currentCoefficients (filter);

    filter.setQ (3.0f);
    filter.setGainDb (-12.0f);

    // 300 samples would be enough to finish a 256-step glide, had it been running.
    for (int n = 0; n < 300; ++n)
        filter.process (zero());

    EXPECT_TRUE (sameCoefficients (filter, before));
    EXPECT_EQ (filter.gain.countdown, 256) << "the glide waits";

    filter.setType (highShelfEq);
    for (int n = 0; n < 256; ++n)
        filter.process (zero());

    EXPECT_EQ (filter.gain.countdown, 0);
    EXPECT_NEAR (lane0 (filter.gain.current), std::pow (10.0f, -12.0f / 20.0f), 1.0e-4f);
}

TEST (SmoothedBiquad, GainInDecibelsBecomesALinearTarget)
{
    SmoothedBiquad filter;
    filter.setGainDb (16.0f);
    EXPECT_NEAR (lane0 (filter.gain.target), std::pow (10.0f, 0.8f), 1.0e-4f);

    // 1000 dB would be a factor of 10^50, which a float cannot hold. The clamp keeps the target
    // finite, below the float limit of about 3.4e38.
    filter.setGainDb (1000.0f);
    EXPECT_NEAR (lane0 (filter.gain.target), 2.4061436e38f, 1.0e33f) << "the exponent is clamped";
}

TEST (SmoothedBiquad, BypassFadesIntoAFlatPeakForEveryType)
{
    for (const int type : { highPassEq, lowShelfEq, peakEq, highShelfEq, lowPassEq })
    {
        SCOPED_TRACE (type);
        auto filter = settledFilter (type);
        filter.setGainDb (20.0f * std::log10 (0.25f));
        // Skips the glide so that the gain is 0.25 at once, the value from which the bypass fade
        // must start to avoid a jump in level.
        filter.gain.snapToTarget();

        filter.setBypassed (true);
        EXPECT_NEAR (lane0 (filter.fade.current), 0.25f, 1.0e-6f);

        filter.process (zero());
        EXPECT_TRUE (sameCoefficients (filter, Biquad4::makePeak (filter.sampleRate, filter.frequency.target,
                                                                  filter.q.target, filter.fade.current)));

        for (int n = 1; n < 256; ++n)
            filter.process (zero());

        EXPECT_EQ (filter.fade.countdown, 0);
        // At gain 1 a peak's numerator equals its denominator: b0 is 1, b1 equals a1 and b2 equals
        // a2, so the signal passes unchanged.
        EXPECT_NEAR (lane0 (filter.b0), 1.0f, 1.0e-6f);
        EXPECT_EQ (lane0 (filter.b1), lane0 (filter.a1));
        EXPECT_NEAR (lane0 (filter.b2), lane0 (filter.a2), 1.0e-6f);

        // Switching bypass off designs the type again on the next sample.
        filter.setBypassed (false);
        filter.process (zero());
        EXPECT_TRUE (sameCoefficients (filter, filter.designed));
        // For the pass filters and the high shelf, b0 must have moved away from 1, showing that
        // the flat peak is gone. The peak and low shelf are exempt.
        EXPECT_FALSE (std::abs (lane0 (filter.b0) - 1.0f) < 1.0e-6f && type != peakEq && type != lowShelfEq);
    }
}

TEST (SmoothedBiquad, ResetDuringAGlideDesignsAtItsTarget)
{
    auto filter = settledFilter (lowPassEq);
    filter.setFrequency (2000.0f);

    // Feeds ones instead of silence so that z1 and z2 have something to clear, and stops well
    // short of the 256 steps.
    for (int n = 0; n < 50; ++n)
        filter.process (splat (1.0f));

    filter.reset();
    EXPECT_EQ (lane0 (filter.z1), 0.0f);
    EXPECT_EQ (lane0 (filter.z2), 0.0f);

    filter.process (zero());
    // The design uses 2000 Hz itself, not the point the glide had reached after 50 samples.
    EXPECT_TRUE (sameCoefficients (filter, Biquad4::makeLowPass (filter.sampleRate, splat (2000.0f))));
}
