/*
 * Checks the reverb's delay lines, four lanes at a time, by feeding them ramps, sines and single
 * impulses and comparing what comes out with values worked out by hand or by a slower reference.
 * The lines keep their history between calls, so the order of samples matters and each test builds
 * fresh lines. Block processing is held to the same bits as sample-by-sample processing, by
 * running twins on one input. Other tests set public fields such as gains, feedback or LFO phase
 * directly, to pin down one behaviour without the setters that normally derive them.
 */
#include "reverb/AllpassLine.h"
#include "reverb/CrossfadeDelay.h"
#include "reverb/DampedCombLine.h"
#include "reverb/ModulatedCombLine.h"
#include "reverb/MultiTapDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// k must be 0 to 3. The aligned store faults on an address that is not a multiple of 16, hence the
// alignas on the array.
float lane (const Float4& v, int k)
{
    alignas (16) float lanes[4];
    _mm_store_ps (lanes, v.v);
    return lanes[k];
}

/** A ramp that never repeats a value, so a read of the wrong frame shows. */
float rampInput (int n) { return 1.0f + (float) n; }
} // namespace

TEST (MultiTapDelay, SumsEveryTapOfEveryLaneAndWritesWithoutRows)
{
    MultiTapDelay line;
    line.setSize (64);

    for (int n = 0; n < 20; ++n)
        EXPECT_EQ (lane0 (line.process (rampInput (n))), 0.0f) << "no rows, no output";

    // Rows can be switched on while the line is running. Row 1 leaves its last two lanes at gain
    // 0, so their delay of 0 adds nothing to the sum.
    line.tapRows = 2;
    line.tapDelays[0] = make (1.0f, 2.0f, 3.0f, 4.0f);
    line.tapDelays[1] = make (5.0f, 6.5f, 0.0f, 0.0f);
    line.tapGains[0] = make (1.0f, 0.5f, 0.25f, 0.125f);
    line.tapGains[1] = make (2.0f, 1.0f, 0.0f, 0.0f);

    // The writes made without rows are in the line: input n = 20 sees 1 .. 20.
    const Float4 out = line.process (rampInput (20));
    // A delay of d reads the input d samples before the current one, 21 here, so delay 1 gives 20
    // and delay 4 gives 17. Delay 6.5 lies halfway between 15 (delay 6) and 14 (delay 7).
    const float expected = 1.0f * 20.0f + 0.5f * 19.0f + 0.25f * 18.0f + 0.125f * 17.0f
                         + 2.0f * 16.0f + 1.0f * (0.5f * 14.0f + 0.5f * 15.0f);

    // The sum over all lanes and rows is expected in every lane, not only in lane 0.
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ (lane (out, k), expected);
}

namespace
{
/** The early line as four-lane frames with every row's delay set before its
    read: the arithmetic the tap line must keep, read for read. */
float fourLaneTapSum (DelayLine4& line, const MultiTapDelay& taps, float input)
{
    Float4 sum = zero();

    for (int row = 0; row < taps.tapRows; ++row)
    {
        line.setDelay (taps.tapDelays[row]);
        sum += taps.tapGains[row] * line.readInterpolated();
    }

    line.write (splat (input));
    line.advanceWrite();
    return lane0 (hsum4 (sum));
}

// Comparing bit patterns is stricter than comparing floats: 0.0f and -0.0f count as different,
// while two NaNs with the same bits count as equal.
uint32_t bits (float f)
{
    uint32_t b;
    std::memcpy (&b, &f, sizeof (b));
    return b;
}
} // namespace

TEST (MultiTapDelay, OneSampleOrABlockAtATimeItReadsWhatFourLaneFramesRead)
{
    // Whole and fractional taps, 0 (the oldest frame), the full length and
    // past it, negative and NaN; blocks of every length up to the longest,
    // mixed with single samples, so the history moves back many times.
    constexpr int frames = 300;
    MultiTapDelay blocks, single;
    DelayLine4 reference;
    blocks.setSize (frames);
    single.setSize (frames);
    reference.setSize (frames);

    // Row 1 covers the full length of 300 and 310, which is past it; row 2 has the negative and
    // NaN delays.
    const Float4 delays[] = { make (1.0f, 2.5f, 0.0f, 299.0f), make (300.0f, 299.5f, 310.0f, 17.25f),
                              make (-2.0f, std::nanf (""), 150.75f, 3.0f), make (64.0f, 128.0f, 0.5f, 1.5f),
                              make (0.0f, 0.0f, 0.0f, 0.0f) };

    for (auto* line : { &blocks, &single })
    {
        line->tapRows = 5;

        for (int row = 0; row < 5; ++row)
        {
            line->tapDelays[row] = delays[row];
            // The gains differ by row and lane, so a tap that is read with another one's gain
            // changes the sum. Lane 2 of row 0 gets gain 0.
            line->tapGains[row] = make (0.5f - 0.1f * (float) row, -0.25f, 0.125f * (float) row, 1.0f);
        }
    }

    int n = 0;
    const auto input = [] (int i) { return std::sin (0.37f * (float) i); };

    // The lengths add up to 4479 samples, almost fifteen times the 300 frames held, and several
    // single blocks are longer than the whole line.
    for (const int length : { 1, 7, 4, 1024, 3, 1000, 1, 513, 1024, 2, 900 })
    {
        std::vector<float> in ((size_t) length), out ((size_t) length);

        for (int i = 0; i < length; ++i)
            in[(size_t) i] = input (n + i);

        blocks.processBlock (in.data(), out.data(), length);

        // n moves along with i, so the next block's sine carries on where this one stopped and all
        // three lines see one unbroken signal.
        for (int i = 0; i < length; ++i, ++n)
        {
            // The single line serves twice: its tap settings drive the reference, then it
            // processes the same sample itself.
            const float expected = fourLaneTapSum (reference, single, in[(size_t) i]);
            ASSERT_EQ (bits (lane0 (single.process (in[(size_t) i]))), bits (expected)) << "sample " << n;
            ASSERT_EQ (bits (out[(size_t) i]), bits (expected)) << "sample " << n << " in a block of " << length;
        }
    }
}

TEST (CrossfadeDelay, GainsFadeOverExactly4096Samples)
{
    CrossfadeDelay line;
    line.setSize (8192);
    // Tap 0 is made the audible one by hand, as if an earlier fade had ended there. The crossfade
    // then has to bring in tap 1.
    line.tapDelays[0] = splat (10.0f);
    line.tapGains[0] = one();
    line.startCrossfade (splat (20.0f));

    EXPECT_EQ (line.activeTap, 1);
    EXPECT_FALSE (line.zeroDelay);

    line.process (zero());
    // The gains step on the very first sample. Steps of 1/4096 are a power of two and add up
    // without rounding, which is why exact comparisons work here.
    EXPECT_EQ (lane0 (line.tapGains[1]), 1.0f / 4096.0f);
    EXPECT_EQ (lane0 (line.tapGains[0]), 4095.0f / 4096.0f);

    // 4094 more samples make 4095 in total, leaving one step of the fade.
    for (int n = 1; n < 4095; ++n)
        line.process (zero());

    EXPECT_EQ (line.fadeRemaining, 1);
    line.process (zero());
    EXPECT_EQ (line.fadeRemaining, 0);
    EXPECT_EQ (lane0 (line.tapGains[1]), 1.0f);
    EXPECT_EQ (lane0 (line.tapGains[0]), 0.0f);
}

TEST (CrossfadeDelay, ZeroDelayPassesTheInputDuringAndAfterACrossfade)
{
    for (const bool towardZero : { true, false })
    {
        SCOPED_TRACE (towardZero ? "fading to 0" : "fading from 0");

        CrossfadeDelay line;
        line.setSize (256);
        line.tapDelays[0] = splat (towardZero ? 30.0f : 0.0f);
        line.tapGains[0] = one();
        // Setting the delay by hand goes past startCrossfade, so the flag has to be set to match:
        // true only when the starting tap is at 0.
        line.zeroDelay = ! towardZero;

        for (int n = 0; n < 100; ++n)
            line.process (splat (rampInput (n)));

        line.startCrossfade (splat (towardZero ? 0.0f : 30.0f));
        EXPECT_EQ (line.zeroDelay, towardZero);

        for (int n = 100; n < 100 + 4096 + 10; ++n)
        {
            // At n = 100 the step is 1, so the first sample after startCrossfade already has
            // 1/4096 of the new tap. From n = 4195 on it stays at 4096, and the last ten samples
            // check the state after the fade.
            const int step = std::min (n - 99, 4096);
            const float newGain = (float) step / 4096.0f;
            const float delayedInput = rampInput (n - 30);
            const float zeroTap = rampInput (n);
            const float expected = towardZero ? (1.0f - newGain) * delayedInput + newGain * zeroTap
                                              : (1.0f - newGain) * zeroTap + newGain * delayedInput;

            // The ramp climbs to 4206, where neighbouring floats are about 0.0005 apart, so the
            // tolerance is roughly two float steps.
            ASSERT_NEAR (lane0 (line.process (splat (rampInput (n)))), expected, 1.0e-3f) << "sample " << n;
        }
    }
}

TEST (CrossfadeDelay, SubSampleDelayInterpolatesTowardTheInput)
{
    CrossfadeDelay line;
    line.setSize (64);
    line.tapDelays[0] = splat (0.25f);
    line.tapGains[0] = one();

    line.process (splat (rampInput (0)));
    // Here a delay of 0 stands for the current input, unlike in MultiTapDelay, where it reads the
    // oldest frame. Delay 0.25 gives 0.75 * 2 + 0.25 * 1 = 1.75.
    EXPECT_FLOAT_EQ (lane0 (line.process (splat (rampInput (1)))), 0.75f * rampInput (1) + 0.25f * rampInput (0));
}

TEST (DampedCombLine, FeedbackLosesSixtyDecibelsInTheDecayTime)
{
    struct Case { float rate, delay, seconds; };
    const Case cases[] = { { 44100.0f, 2251.0f, 1.3f }, { 48000.0f, 9408.3f, 12.088434f },
                           { 96000.0f, 100.0f, 0.001f }, { 44100.0f, 3000.0f, 25.0f } };

    for (const auto& c : cases)
    {
        DampedCombLine comb;
        comb.setSize (10000);
        comb.sampleRate = splat (c.rate);
        comb.setDelay (splat (c.delay));
        comb.setDecayTime (splat (c.seconds));

        // Sixty decibels is a factor of 10^-3, and one trip round the loop takes delay / rate
        // seconds, so each trip gets that share of the exponent. The third case has a delay longer
        // than its decay time: 100 / 96 of it, giving 10^-3.125, about 0.00075.
        const double expected = std::pow (10.0, -3.0 * c.delay / (c.rate * c.seconds));
        EXPECT_NEAR (lane0 (comb.feedback), expected, 1.0e-5 + expected * 1.0e-5) << c.delay << " samples, " << c.seconds << " s";
    }
}

namespace
{
/** Feeds the same input to one comb a block at a time and to its twin one
    sample at a time, in blocks of many lengths, and compares the sums. */
template <typename Comb>
void expectBlocksSumWhatSamplesGive (Comb& blocks, Comb& single)
{
    const Float4 gain = splat (0.1f), signs = make (1.0f, -1.0f, 1.0f, -1.0f);
    int n = 0;

    for (const int length : { 1, 256, 17, 300, 299, 1000, 3 })
    {
        std::vector<float> input ((size_t) length);
        // Starting at 0.5 instead of 0 shows whether processBlock adds to the sums, as it must, or
        // overwrites them.
        std::vector<Float4> sums ((size_t) length, splat (0.5f)), expected ((size_t) length, splat (0.5f));

        for (int i = 0; i < length; ++i)
            input[(size_t) i] = std::sin (0.11f * (float) (n + i)) * (i % 7 == 0 ? 1.0f : 0.25f);

        blocks.processBlock (input.data(), sums.data(), gain, signs, length);

        for (int i = 0; i < length; ++i, ++n)
        {
            expected[(size_t) i] += single.process (splat (input[(size_t) i])) * gain * signs;

            for (int k = 0; k < 4; ++k)
                ASSERT_EQ (bits (lane (sums[(size_t) i], k)), bits (lane (expected[(size_t) i], k))) << "sample " << n << " lane " << k;
        }
    }

    EXPECT_EQ (blocks.writeIndex, single.writeIndex);
}
} // namespace

TEST (DampedCombLine, ABlockAtATimeSumsWhatOneSampleAtATimeGives)
{
    // Four different delays, one of them the longest the line holds, so the
    // lanes wrap at different samples, inside and across blocks.
    DampedCombLine blocks, single;

    for (auto* comb : { &blocks, &single })
    {
        comb->setSize (300);
        comb->sampleRate = splat (44100.0f);
        comb->setDelay (make (37.5f, 299.0f, 120.25f, 1.0f));
        comb->setDecayTime (splat (0.5f));
        comb->setDampingFrequency (splat (6000.0f));
    }

    expectBlocksSumWhatSamplesGive (blocks, single);
}

TEST (ModulatedCombLine, ABlockAtATimeSumsWhatOneSampleAtATimeGives)
{
    // A sweep deep enough to reach back past the line's start.
    ModulatedCombLine blocks, single;

    for (auto* comb : { &blocks, &single })
    {
        comb->setSize (300);
        comb->sampleRate = splat (44100.0f);
        comb->setDelay (make (37.5f, 299.0f, 120.25f, 1.0f));
        comb->setDecayTime (splat (0.5f));
        comb->setDampingFrequency (splat (6000.0f));
        // Lane 1 can ask for 299 + 150.5 samples of a line of 300. The increments include a
        // negative one and one of 9000, which goes round the 65536-entry table in just over seven
        // samples.
        comb->depth = make (40.0f, 150.5f, 3.25f, 299.0f);
        comb->lfo.increment = make (300.0f, -70.0f, 1.5f, 9000.0f);
    }

    expectBlocksSumWhatSamplesGive (blocks, single);
}

TEST (DampedCombLine, DecayTooShortForTheExponentGivesNoFeedback)
{
    DampedCombLine comb;
    comb.setSize (1000);
    comb.sampleRate = splat (44100.0f);
    comb.setDelay (splat (500.0f));

    // Zero seconds divides by zero, and 0.0001 s asks for about 10^-340, far below the smallest
    // float. Both have to end as exactly 0, not as NaN.
    for (const float seconds : { 0.0f, 1.0e-4f })
    {
        comb.setDecayTime (splat (seconds));
        EXPECT_EQ (lane0 (comb.feedback), 0.0f) << seconds;
    }
}

TEST (DampedCombLine, DampingIsAUnityGainOnePoleLowPass)
{
    DampedCombLine comb;
    comb.sampleRate = splat (44100.0f);
    // Only the coefficients are read and no sample is processed, so the comb needs no size.
    comb.setDampingFrequency (make (20.0f, 2432.7043f, 10000.0f, 20000.0f));

    for (int k = 0; k < 4; ++k)
    {
        EXPECT_LT (lane (comb.lowpassCoef, k), 0.0f);
        EXPECT_GT (lane (comb.lowpassCoef, k), -1.0f);
        // With the pole at -lowpassCoef, the gain at 0 Hz is lowpassGain / (1 + lowpassCoef),
        // which this relation makes 1. Damping then leaves the lowest frequencies to the feedback
        // alone.
        EXPECT_FLOAT_EQ (lane (comb.lowpassGain, k), 1.0f + lane (comb.lowpassCoef, k));
    }

    // Higher corners pole closer to 0, darker ones closer to -1.
    EXPECT_LT (lane (comb.lowpassCoef, 0), lane (comb.lowpassCoef, 1));
    EXPECT_LT (lane (comb.lowpassCoef, 1), lane (comb.lowpassCoef, 2));
}

TEST (DampedCombLine, InputIsScaledByTheFeedbackAndRecirculates)
{
    DampedCombLine comb;
    comb.setSize (16);
    comb.setDelay (splat (4.0f));
    comb.feedback = splat (0.5f);

    std::vector<float> out;
    for (int n = 0; n < 13; ++n)
        out.push_back (lane0 (comb.process (splat (n == 0 ? 1.0f : 0.0f))));

    // The impulse is halved once on its way in and again on each further trip, so it appears as
    // 0.5 after 4 samples, 0.25 after 8 and 0.125 after 12. Powers of two are exact in float, so
    // the vectors can be compared directly.
    const std::vector<float> expected { 0, 0, 0, 0, 0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f };
    EXPECT_EQ (out, expected);
}

TEST (SineTableLfo, TableHoldsARaisedSineInEveryLane)
{
    SineTableLfo lfo;
    ASSERT_NE (lfo.table, nullptr);

    for (const int i : { 0, 16384, 32768, 49152, 12345 })
    {
        const float expected = 0.5f + 0.5f * std::sin ((float) i / 65536.0f * 6.2831855f);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR (lane (lfo.table[i], k), expected, 1.0e-6f) << "entry " << i;
    }

    EXPECT_FLOAT_EQ (lane0 (lfo.table[16384]), 1.0f);
    EXPECT_NEAR (lane0 (lfo.table[49152]), 0.0f, 1.0e-6f);
}

TEST (SineTableLfo, InterpolatesAndWrapsAtBothEnds)
{
    SineTableLfo lfo;
    lfo.phase = make (0.5f, 65535.5f, 100.0f, 3.0f);
    lfo.increment = make (1.0f, 1.0f, 0.0f, -5.0f);

    const Float4 first = lfo.next();
    // The value is read at the phase before the increment is added. Phase 65535.5 has no entry
    // 65536 to lean on, so it blends the last entry with the first.
    EXPECT_FLOAT_EQ (lane (first, 0), 0.5f * (lane0 (lfo.table[0]) + lane0 (lfo.table[1])));
    EXPECT_FLOAT_EQ (lane (first, 1), 0.5f * (lane0 (lfo.table[65535]) + lane0 (lfo.table[0])));

    EXPECT_FLOAT_EQ (lane (lfo.phase, 0), 1.5f);
    EXPECT_FLOAT_EQ (lane (lfo.phase, 1), 0.5f);
    EXPECT_FLOAT_EQ (lane (lfo.phase, 2), 100.0f);
    EXPECT_FLOAT_EQ (lane (lfo.phase, 3), 65534.0f) << "a negative increment wraps below zero";

    // Lane 0 wraps upward three times and lane 3 downward about fifteen times, so an index outside
    // the table would have many chances to show.
    for (int n = 0; n < 200000; ++n)
    {
        const Float4 value = lfo.next();
        for (int k = 0; k < 4; ++k)
        {
            ASSERT_GE (lane (value, k), 0.0f);
            ASSERT_LE (lane (value, k), 1.0f);
        }
    }
}

TEST (ModulatedCombLine, WithoutDepthReadsTheUndampedLineAtItsWholeDelay)
{
    ModulatedCombLine comb;
    comb.setSize (64);
    comb.setDelay (splat (5.5f));
    comb.lfo.increment = splat (300.0f);
    comb.lowpassCoef = splat (-0.9f);
    comb.lowpassGain = splat (0.1f);

    for (int n = 0; n < 40; ++n)
    {
        const float out = lane0 (comb.process (splat (rampInput (n))));
        // The delay of 5.5 is cut to 5 rather than interpolated. An exact ramp also shows that the
        // strong damping set above does not touch the output and that nothing recirculates with
        // the default feedback.
        const float expected = n >= 5 ? rampInput (n - 5) : 0.0f;
        ASSERT_EQ (out, expected) << "sample " << n;
    }
}

TEST (ModulatedCombLine, DepthMovesTheTapFurtherBack)
{
    ModulatedCombLine comb;
    comb.setSize (64);
    comb.setDelay (splat (5.0f));
    comb.depth = splat (3.0f);
    comb.lfo.phase = splat (16384.0f);  // the LFO's peak, value 1

    for (int n = 0; n < 20; ++n)
        comb.process (splat (rampInput (n)));

    // The raised sine is 1 at its peak, so the tap sits at 5 + 3 * 1 = 8 samples and input 20
    // reads input 12, the value 13.
    EXPECT_NEAR (lane0 (comb.process (splat (rampInput (20)))), rampInput (12), 1.0e-3f);
}

TEST (AllpassLine, EveryLaneWithAWholeDelayPassesAllEnergy)
{
    AllpassLine allpass;
    allpass.line.setSize (4410);
    allpass.line.setDelay (make (414.0f, 485.0f, 1646.0f, 339.0f));
    allpass.coefficients = make (-0.707f, 0.707f, -0.6f, 0.6f);

    double energy[4] {};
    // An all-pass has an impulse response whose squares sum to 1. The run has to outlast the tail:
    // the longest delay, 1646, still goes round over 120 times, and 0.6 to that power is
    // negligible.
    for (int n = 0; n < 200000; ++n)
    {
        const Float4 out = allpass.process (splat (n == 0 ? 1.0f : 0.0f));
        for (int k = 0; k < 4; ++k)
            energy[k] += (double) lane (out, k) * lane (out, k);
    }

    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR (energy[k], 1.0, 1.0e-3) << "lane " << k;
}
