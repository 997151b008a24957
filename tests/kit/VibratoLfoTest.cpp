/*
 * Checks a cosine LFO whose next() returns the value at the current phase and then moves the phase
 * on by phaseIncrement. The increment follows from the frequency and the sample rate, so the tests
 * set these in different orders and read the result from the public fields. The last test feeds
 * extreme rates and expects finite values and a phase within one cycle.
 */
#include "core/kit/VibratoLfo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr float twoPi = 6.2831855f;
}

TEST (VibratoLfo, StartsAtOneAndStepsByItsIncrement)
{
    VibratoLfo lfo;
    lfo.setSampleRate (44100.0f);
    lfo.setFrequency (1.5f);
    EXPECT_NEAR (lfo.phaseIncrement, 2.1371e-4f, 1.0e-8f);
    EXPECT_EQ (lfo.phaseIncrement, 1.5f * twoPi / 44100.0f);

    lfo.resetPhase();
    EXPECT_EQ (lfo.next(), 1.0f);
    EXPECT_EQ (lfo.next(), std::cos (lfo.phaseIncrement));

    // A whole second at 1.5 Hz: one and a half cycles, the phase wrapped once.
    for (int i = 2; i < 44100; ++i)
    {
        const float value = lfo.next();
        ASSERT_GE (value, -1.0f);
        ASSERT_LE (value, 1.0f);
        ASSERT_GE (lfo.phase, 0.0f);
        ASSERT_LT (lfo.phase, twoPi);
    }
    // One and a half cycles leave half a cycle after the wrap; the tolerance covers the rounding
    // summed over 44100 additions.
    EXPECT_NEAR (lfo.phase, 0.5f * twoPi, 1.0e-2f);
}

TEST (VibratoLfo, NewRateKeepsTheFrequency)
{
    VibratoLfo lfo;
    lfo.setSampleRate (44100.0f);
    lfo.setFrequency (3.0f);
    lfo.setSampleRate (48000.0f);
    EXPECT_EQ (lfo.frequency, 3.0f);
    EXPECT_EQ (lfo.phaseIncrement, 3.0f * twoPi / 48000.0f);

    // An unchanged frequency leaves the increment alone.
    lfo.phaseIncrement = 0.5f;
    // The planted 0.5 would be overwritten if the increment were worked out again.
    lfo.setFrequency (3.0f);
    EXPECT_EQ (lfo.phaseIncrement, 0.5f);
}

TEST (VibratoLfo, UnusableRatesNeverHangOrTurnNaN)
{
    struct Case
    {
        const char* name;
        float rate, frequency;
    };

    const Case cases[] = {
        { "no sample rate yet", 0.0f, 1.5f },
        { "NaN frequency", 44100.0f, std::nanf ("") },
        { "infinite frequency", 44100.0f, INFINITY },
        { "increment of many cycles", 1.0e-30f, 4.8f },
    };

    for (const auto& c : cases)
    {
        VibratoLfo lfo;
        // The case with rate 0 skips this call, so the LFO runs as constructed. In the last case
        // the increment is about 3e31, where subtracting single cycles would change nothing in
        // float and a wrap loop would never end.
        if (c.rate > 0.0f)
            lfo.setSampleRate (c.rate);
        lfo.setFrequency (c.frequency);

        for (int i = 0; i < 100; ++i)
        {
            const float value = lfo.next();
            ASSERT_TRUE (std::isfinite (value)) << c.name;
            ASSERT_TRUE (lfo.phase >= 0.0f && lfo.phase < twoPi) << c.name << " " << lfo.phase;
        }
    }
}
