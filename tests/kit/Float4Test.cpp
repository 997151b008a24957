/*
 * Checks the four-lane float helpers that the other vector code builds on: maths functions,
 * arithmetic, selects, shuffles, and array and allocation helpers. Approximate functions are
 * measured against double precision over a sweep of arguments. Everything with one right answer is
 * compared by bits, which tells +0 from -0 and lets NaN be compared, as EXPECT_EQ on floats
 * cannot. Inputs mostly differ from lane to lane, so a result in the wrong lane is noticed.
 */
#include "Float4TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
    const float quietNaN = std::numeric_limits<float>::quiet_NaN();

    /** Largest error of a four-lane function against its double-precision
        reference over `count` arguments from `next`, four at a time. The
        error is relative to max (|reference|, floor). */
    double worstError (const std::function<Float4 (const Float4&)>& function,
                       const std::function<double (double)>& reference,
                       const std::function<float (int)>& argument, int count, double floor)
    {
        double worst = 0.0;

        // Takes four arguments per round, so count has to be a multiple of 4 to stay within the
        // sweep.
        for (int i = 0; i < count; i += 4)
        {
            const Float4 x = make (argument (i), argument (i + 1), argument (i + 2), argument (i + 3));
            const auto in = lanesOf (x);
            const auto out = lanesOf (function (x));

            for (int k = 0; k < 4; ++k)
            {
                const double expected = reference ((double) in[(size_t) k]);
                // With a floor of 1.0 an error of 1e-7 counts as 1e-7 even where a sine is close
                // to 0. With a floor of 0.0 the error is purely relative, which needs a reference
                // that is never 0.
                const double error = std::abs ((double) out[(size_t) k] - expected)
                                     / std::max (std::abs (expected), floor);
                worst = std::max (worst, error);
            }
        }

        return worst;
    }

    // Runs from low up to, but not including, high: with 40000 points from -100 to 100 the step is
    // 0.005 and the last argument 99.995.
    float linearSweep (int i, int count, float low, float high)
    {
        return low + (high - low) * (float) i / (float) count;
    }
}

TEST (Float4Maths, TranscendentalsTrackDoublePrecisionOverTheirRanges)
{
    // Being constexpr, it can be used in the lambdas below without a capture.
    constexpr int count = 40000;

    struct Case
    {
        const char* name;
        std::function<Float4 (const Float4&)> function;
        std::function<double (double)> reference;
        std::function<float (int)> argument;
        double floor, tolerance;
    };

    // Each sweep stays inside the range where the function is meant to be accurate: tan4 stops at
    // 1.5, short of pi / 2, and exp4 stays below its clamp at 88.37626. log4 sweeps the exponent
    // instead of the value, so tiny and huge arguments get equal weight.
    const Case cases[] = {
        { "sin4", sin4, [] (double x) { return std::sin (x); },
          [] (int i) { return linearSweep (i, count, -100.0f, 100.0f); }, 1.0, 2.0e-6 },
        { "cos4", cos4, [] (double x) { return std::cos (x); },
          [] (int i) { return linearSweep (i, count, -100.0f, 100.0f); }, 1.0, 2.0e-6 },
        { "tan4", tan4, [] (double x) { return std::tan (x); },
          [] (int i) { return linearSweep (i, count, -1.5f, 1.5f); }, 1.0, 1.0e-6 },
        { "log4", log4, [] (double x) { return std::log (x); },
          [] (int i) { return std::pow (10.0f, linearSweep (i, count, -37.0f, 38.0f)); }, 1.0, 1.0e-6 },
        { "exp4", exp4, [] (double x) { return std::exp (x); },
          [] (int i) { return linearSweep (i, count, -87.0f, 88.0f); }, 0.0, 3.0e-7 },
        { "exp10x4", exp10x4, [] (double x) { return std::pow (10.0, x); },
          [] (int i) { return linearSweep (i, count, -37.0f, 38.0f); }, 0.0, 1.0e-5 },
        { "decibelsToGain4", decibelsToGain4, [] (double x) { return std::pow (10.0, x / 20.0); },
          [] (int i) { return linearSweep (i, count, -120.0f, 120.0f); }, 0.0, 1.0e-6 },
        { "pow4 (x, 1.5)", [] (const Float4& x) { return pow4 (x, splat (1.5f)); },
          [] (double x) { return std::pow (x, (double) 1.5f); },
          [] (int i) { return linearSweep (i, count, 0.001f, 1000.0f); }, 0.0, 2.0e-6 },
    };

    for (const auto& c : cases)
        EXPECT_LT (worstError (c.function, c.reference, c.argument, count, c.floor), c.tolerance) << c.name;
}

TEST (Float4Maths, ExactValuesAndClamps)
{
    // e^88.37626, the largest value exp4 returns. It is below the largest float, about 3.4e38, so
    // exp4 does not overflow to infinity.
    const float expAtClamp = 2.4061436e38f;

    struct Case
    {
        const char* name;
        Float4 result;
        float expected;
    };

    // Arguments outside the usable range land on fixed values. log4 treats a subnormal as the
    // smallest normal float, 1.1754944e-38; exp4 gives exactly 0 at its lower clamp and treats NaN
    // like its upper one.
    const Case exact[] = {
        { "log4 (1)", log4 (one()), 0.0f },
        { "log4 of a subnormal", log4 (splat (1.0e-40f)), lanesOf (log4 (splat (1.1754944e-38f)))[0] },
        { "exp4 (0)", exp4 (zero()), 1.0f },
        { "exp4 (-88.37626)", exp4 (splat (-88.37626f)), 0.0f },
        { "exp4 (-100)", exp4 (splat (-100.0f)), 0.0f },
        { "exp4 (100)", exp4 (splat (100.0f)), lanesOf (exp4 (splat (88.37626f)))[0] },
        { "exp4 (NaN)", exp4 (opaque (splat (quietNaN))), lanesOf (exp4 (splat (88.37626f)))[0] },
        { "decibelsToGain4 (0)", decibelsToGain4 (zero()), 1.0f },
    };

    for (const auto& c : exact)
        EXPECT_EQ (laneBitsOf (c.result), laneBitsOf (splat (c.expected))) << c.name;

    // These may be off by up to four units in the last place. The negative base gives the upper
    // clamp, not 4, which agrees with log4 returning NaN for it and exp4 turning NaN into its
    // largest value.
    const Case near[] = {
        { "log4 (2)", log4 (splat (2.0f)), 0.69314718f },
        { "log4 (10)", log4 (splat (10.0f)), 2.3025851f },
        { "log4 of a subnormal", log4 (splat (1.0e-40f)), -87.33655f },
        { "exp4 (1)", exp4 (one()), 2.7182817f },
        { "exp4 at its clamp", exp4 (splat (1000.0f)), expAtClamp },
        { "decibelsToGain4 (20)", decibelsToGain4 (splat (20.0f)), 10.0f },
        { "decibelsToGain4 (6)", decibelsToGain4 (splat (6.0f)), 1.9952623f },
        { "decibelsToGain4 (-6)", decibelsToGain4 (splat (-6.0f)), 0.50118726f },
        { "exp10x4 (1)", exp10x4 (one()), 10.0f },
        { "pow4 (2, 10)", pow4 (splat (2.0f), splat (10.0f)), 1024.0f },
        { "pow4 of a negative base", pow4 (splat (-2.0f), splat (2.0f)), expAtClamp },
    };

    for (const auto& c : near)
        for (float lane : lanesOf (c.result))
            EXPECT_FLOAT_EQ (lane, c.expected) << c.name;
}

TEST (Float4Maths, LogOfZeroOrNegativeIsAllBitsSetNaN)
{
    // Zero of either sign gives NaN as well, not minus infinity, so callers cannot tell log4 (0)
    // from the log of a negative number.
    EXPECT_EQ (laneBitsOf (log4 (make (0.0f, -0.0f, -1.0f, -1.0e30f))),
               (std::array<uint32_t, 4> { 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu }));
}

TEST (Float4Maths, SineFamilySymmetriesAndSharedReductionAreBitExact)
{
    for (int i = 0; i < 4000; i += 4)
    {
        // Four strides in one sweep. As i grows by 4, the last lane steps through multiples of pi,
        // where the reduction switches between quadrants. At i = 0 the sine check relies on unary
        // minus giving +0 for both zeros.
        const Float4 x = make (0.013f * (float) i, 0.37f * (float) i, 1.1f * (float) (i + 1), 0.7853982f * (float) i);
        Float4 s, c;
        sincos4 (x, s, c);

        EXPECT_EQ (laneBitsOf (sin4 (-x)), laneBitsOf (-sin4 (x)));
        EXPECT_EQ (laneBitsOf (cos4 (-x)), laneBitsOf (cos4 (x)));
        EXPECT_EQ (laneBitsOf (s), laneBitsOf (sin4 (x)));
        EXPECT_EQ (laneBitsOf (c), laneBitsOf (cos4 (x)));
        // tan4 must be the very quotient of the sine and cosine that sincos4 returns, so either
        // can replace the other without changing a bit.
        EXPECT_EQ (laneBitsOf (tan4 (x)), laneBitsOf (s / c));
    }
}

TEST (Float4Maths, TangentAtAQuarterTurnIsHugeAndUnguarded)
{
    // The float nearest pi / 2 lies about 4.4e-8 beyond it, where the true tangent is about
    // -2.3e7. Rounding in the cosine decides the sign and size, so the test accepts infinity or
    // any large value, but not NaN.
    const float t = lane0 (tan4 (splat (1.5707964f)));
    EXPECT_TRUE (std::isinf (t) || std::abs (t) > 1.0e6f) << t;
}

TEST (Float4Arithmetic, NegationAndMultiplyAddFollowTheInstructions)
{
    // 0 - a: both zeros negate to +0.
    EXPECT_EQ (laneBitsOf (-make (0.0f, -0.0f, 1.0f, -2.0f)), laneBitsOf (0.0f, 0.0f, -1.0f, 2.0f));

    // (1 + e)(1 - e) - 1 is -e^2 when fused, but the product rounds to 1 first.
    const float e = std::ldexp (1.0f, -23);
    EXPECT_EQ (lane0 (multiplyAdd (splat (1.0f + e), splat (1.0f - e), splat (-1.0f))), 0.0f);

    // The next lines build on each other: a becomes 2, 3, 4, 5 and then 4, 6, 2, -5, which is what
    // 10 - a is taken from.
    Float4 a = make (1, 2, 3, 4);
    EXPECT_EQ (laneBitsOf (a += splat (1.0f)), laneBitsOf (2, 3, 4, 5));
    EXPECT_EQ (laneBitsOf (a *= make (2, 2, 0.5f, -1)), laneBitsOf (4, 6, 2, -5));
    EXPECT_EQ (laneBitsOf (10.0f - a), laneBitsOf (6, 4, 8, 15));
    EXPECT_EQ (laneBitsOf (1.0f / make (2, 4, 8, -0.5f)), laneBitsOf (0.5f, 0.25f, 0.125f, -2));
    EXPECT_EQ (laneBitsOf (sqrt4 (make (4, 2.25f, 0, -0.0f))), laneBitsOf (2, 1.5f, 0, -0.0f));
    // The constant is 0.707, not sqrt (0.5); using the more exact value would change the bits.
    EXPECT_EQ (laneBitsOf (half4() + quarter4() + point707x4()), laneBitsOf (splat (0.5f + 0.25f + 0.707f)));
}

TEST (Float4Arithmetic, ComplexPairsMultiplyAsTheScalarFormula)
{
    struct Case { float ar, ai, br, bi; };
    const Case cases[] = {
        { 1.0f, 0.0f, 0.0f, 1.0f },           // 1 * i
        { 0.0f, 1.0f, 0.0f, 1.0f },           // i * i = -1
        { 0.3f, -1.7f, 2.5f, 0.125f },
        { -1.0e-20f, 3.0e20f, 7.0f, -1.0e-3f },
    };

    for (const auto& c : cases)
    {
        // The same pair in both halves, against its conjugate in the other.
        const auto product = lanesOf (multiplyComplexPairs (make (c.ar, c.ai, c.ar, -c.ai), make (c.br, c.bi, c.br, c.bi)));
        // The low half is (ar + i ai)(br + i bi), the high half the same with ai negated. For i *
        // i that gives -1, 0 and 1, 0. Comparing floats by value lets zeros of either sign match.
        const float expected[] = { c.ar * c.br - c.ai * c.bi, c.ar * c.bi + c.ai * c.br,
                                   c.ar * c.br + c.ai * c.bi, c.ar * c.bi - c.ai * c.br };

        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ (product[k], expected[k]) << c.ar << " " << c.ai << " lane " << k;
    }
}

TEST (Float4Arithmetic, TruncateGoesTowardZeroThroughAnInteger)
{
    // Going through a 32-bit integer has two effects: -0.5 becomes +0, since an integer has no
    // negative zero, and 1.0e10, which does not fit, becomes -2147483648. NaN ends up there too.
    EXPECT_EQ (laneBitsOf (truncate4 (opaque (make (2.9f, -2.9f, -0.5f, 1.0e10f)))),
               laneBitsOf (2.0f, -2.0f, 0.0f, -2147483648.0f));
    EXPECT_EQ (lane0 (truncate4 (opaque (splat (quietNaN)))), -2147483648.0f);
}

TEST (Float4Selects, MasksWithSignedZerosAndNaN)
{
    // Lanes: a negative zero against +0, an equal pair, a NaN, a plain pair.
    const Float4 p = opaque (make (-0.0f, 1.0f, quietNaN, 2.0f));
    const Float4 q = make (0.0f, 1.0f, 1.0f, 3.0f);
    // Positive values mark lanes that were replaced and negative ones lanes left alone, so each
    // expected row below shows the mask.
    const Float4 v = make (10, 11, 12, 13);
    const Float4 keep = make (-1, -2, -3, -4);

    struct Case
    {
        const char* name;
        std::function<void (Float4&)> select;
        std::array<uint32_t, 4> expected;
    };

    // NaN fails each of these comparisons, so its lane keeps the old value. selectIfNegative
    // compares with zero and does not look at the sign bit, which is why -0 is left alone.
    const Case cases[] = {
        { "selectIfNegative", [&] (Float4& d) { selectIfNegative (d, make (-0.0f, -1.0f, quietNaN, 1.0f), v); },
          laneBitsOf (-1, 11, -3, -4) },
        { "selectIfLessEqual", [&] (Float4& d) { selectIfLessEqual (d, p, q, v); }, laneBitsOf (10, 11, -3, 13) },
        { "selectIfLess", [&] (Float4& d) { selectIfLess (d, p, q, v); }, laneBitsOf (-1, -2, -3, 13) },
        { "selectIfGreaterEqual", [&] (Float4& d) { selectIfGreaterEqual (d, p, q, v); }, laneBitsOf (10, 11, -3, -4) },
    };

    for (const auto& c : cases)
    {
        // Selects write into their first argument, so every case starts from a fresh copy.
        Float4 dst = keep;
        c.select (dst);
        EXPECT_EQ (laneBitsOf (dst), c.expected) << c.name;
    }

    EXPECT_TRUE (isZero4 (make (-0.0f, 0.0f, 0.0f, 0.0f)));
    EXPECT_FALSE (isZero4 (opaque (make (0.0f, 0.0f, quietNaN, 0.0f))));
    // 1.0e-45 becomes the smallest subnormal and still has to count as non-zero.
    EXPECT_FALSE (isZero4 (make (0.0f, 0.0f, 0.0f, 1.0e-45f)));
}

TEST (Float4Selects, WrapsMoveByOneLengthOnly)
{
    // The length is added once: -1 becomes 3, but -5 only gets to -1 and is still negative.
    // Callers must not be more than one length out.
    Float4 below = make (-1.0f, 0.0f, 5.0f, -5.0f);
    wrapBelowZero (below, splat (4.0f));
    EXPECT_EQ (laneBitsOf (below), laneBitsOf (3.0f, 0.0f, 5.0f, -1.0f));

    // Negative zero is not below zero, so it comes back with its sign.
    Float4 negativeZero = splat (-0.0f);
    wrapBelowZero (negativeZero, splat (4.0f));
    EXPECT_EQ (laneBitsOf (negativeZero), laneBitsOf (splat (-0.0f)));

    // The limit itself wraps to 0. 8 is two lengths up and only comes down to 4, which is at the
    // limit again.
    Float4 above = make (4.0f, 3.5f, 8.0f, 9.0f);
    wrapAtLimit (above, splat (4.0f));
    EXPECT_EQ (laneBitsOf (above), laneBitsOf (0.0f, 3.5f, 4.0f, 5.0f));
}

TEST (Float4Lanes, ShufflesPutEveryLaneWhereItBelongs)
{
    // Eight different values, so each result shows which lane of which argument it came from.
    const Float4 a = make (1, 2, 3, 4);
    const Float4 b = make (5, 6, 7, 8);

    Float4 left, right;
    splitStereo (a, left, right);

    // The pointer form reads its second argument from the target and writes the result over it; it
    // must match the form that returns a value.
    Float4 cascaded = b;
    cascadeStereo (a, &cascaded);

    // The target moves down one lane, dropping its lane 0, and lane 3 of the first argument fills
    // the top.
    Float4 shifted = b;
    shiftIn (a, shifted);

    struct Case
    {
        const char* name;
        Float4 result;
        std::array<uint32_t, 4> expected;
    };

    // splitStereo takes left from lane 0 and right from lane 2, each spread over all lanes.
    // cascadeStereo puts lanes 1 and 3 of b into lanes 0 and 2, and keeps lanes 1 and 3 of a.
    const Case cases[] = {
        { "broadcastLane0", broadcastLane0 (a), laneBitsOf (1, 1, 1, 1) },
        { "broadcastLane2", broadcastLane2 (a), laneBitsOf (3, 3, 3, 3) },
        { "splitStereo left", left, laneBitsOf (1, 1, 1, 1) },
        { "splitStereo right", right, laneBitsOf (3, 3, 3, 3) },
        { "joinStereo", joinStereo (a, b), laneBitsOf (1, 2, 5, 6) },
        { "rotateLanes", rotateLanes (a), laneBitsOf (2, 3, 4, 1) },
        { "replaceLane3", replaceLane3 (a, b), laneBitsOf (1, 2, 3, 8) },
        { "cascadeStereo", cascadeStereo (a, b), laneBitsOf (6, 2, 8, 4) },
        { "cascadeStereo in place", cascaded, laneBitsOf (6, 2, 8, 4) },
        { "shiftIn", shifted, laneBitsOf (6, 7, 8, 4) },
        { "lane0", splat (lane0 (b)), laneBitsOf (5, 5, 5, 5) },
        { "hsum4", hsum4 (a), laneBitsOf (10, 10, 10, 10) },
        // (1e8 + 1) + (-1e8 + 1) is 0 in single precision; any other order gives 2.
        { "hsum4 order", hsum4 (make (1.0e8f, 1.0f, -1.0e8f, 1.0f)), laneBitsOf (0, 0, 0, 0) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (laneBitsOf (c.result), c.expected) << c.name;
}

TEST (Float4Lanes, GatherReadsItsOwnLaneOfTheTruncatedElement)
{
    Float4 table[4];
    // Element i holds 10 * i + lane, so a value names its origin: 32 is element 3, lane 2.
    for (int i = 0; i < 4; ++i)
        table[i] = make ((float) (10 * i), (float) (10 * i + 1), (float) (10 * i + 2), (float) (10 * i + 3));

    // The fraction of an index is dropped, not rounded: 2.9 reads element 2.
    EXPECT_EQ (laneBitsOf (gather4 (table, make (2.9f, 0.0f, 3.0f, 1.5f))), laneBitsOf (20, 1, 32, 13));
}

TEST (Float4Arrays, SplatsInterleavingAndAlignedAllocation)
{
    const float values[] = { 1, 2, 3 };
    Float4 splats[3];
    toSplats (values, splats, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (laneBitsOf (splats[i]), laneBitsOf (splat (values[i])));

    const float leftChannel[] = { 1, 2 };
    const float rightChannel[] = { -1, -2 };
    const float* const channels[] = { leftChannel, rightChannel };
    Float4 interleaved[4];
    interleaveChannels (channels, interleaved, 2, 2);
    // Frame by frame, with the channels of one frame next to each other.
    const float expected[] = { 1, -1, 2, -2 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (lane0 (interleaved[i]), expected[i]);

    // A count that is no multiple of 4; every element must be zeroed, including the last, and the
    // block aligned to 16 bytes as aligned vector loads need.
    Float4* frames = allocateFloat4 (37);
    ASSERT_NE (frames, nullptr);
    EXPECT_EQ (reinterpret_cast<uintptr_t> (frames) % 16, 0u);
    for (int i = 0; i < 37; ++i)
        EXPECT_TRUE (isZero4 (frames[i]));
    releaseAligned (frames);

    void* bytes = allocateAligned (24);
    ASSERT_NE (bytes, nullptr);
    EXPECT_EQ (reinterpret_cast<uintptr_t> (bytes) % 16, 0u);
    releaseAligned (bytes);

    // At 16 bytes an element this size overflows size_t, and the answer has to be null. Releasing
    // null must do nothing, so callers can release after a failed allocation.
    EXPECT_EQ (allocateFloat4 (std::numeric_limits<size_t>::max() / 8), nullptr);
    releaseAligned (nullptr);
}
