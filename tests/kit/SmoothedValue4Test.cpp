/*
 * Steps a SmoothedValue4 through its ramps and compares each value exactly, which works because
 * the chosen targets and lengths give steps that binary floats hold without rounding.
 * setRampLength() comes before setTarget(), since a length takes effect with the next ramp that
 * starts. The public countdown, current and step fields show what the returned values alone would
 * not.
 */
#include "core/kit/SmoothedValue4.h"
#include "Float4TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (SmoothedValue4, RampsLinearlyThenReturnsTheExactTarget)
{
    SmoothedValue4 value (0.0f);
    EXPECT_FALSE (value.isSmoothing());

    value.setRampLength (4);
    value.setTarget (1.0f);
    for (float expected : { 0.25f, 0.5f, 0.75f, 1.0f })
        EXPECT_EQ (value.getNextValue(), expected);
    EXPECT_FALSE (value.isSmoothing());

    SmoothedValue4 longRamp (0.0f);
    longRamp.setTarget (1.0f);
    // The default ramp must be through within 256 calls, after which the value has to be the
    // target itself and not a rounded sum.
    for (int i = 0; i < 256; ++i)
        longRamp.getNextValue();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (longRamp.getNextValue(), 1.0f);

    // The splat form steps alike and hands out the target splat once idle.
    SmoothedValue4 splatted (2.0f);
    splatted.setRampLength (2);
    splatted.setTarget (3.0f);
    EXPECT_EQ (laneBitsOf (splatted.getNextValue4()), laneBitsOf (splat (2.5f)));
    EXPECT_EQ (laneBitsOf (splatted.getNextValue4()), laneBitsOf (splat (3.0f)));
    EXPECT_EQ (laneBitsOf (splatted.getNextValue4()), laneBitsOf (splat (3.0f)));
}

TEST (SmoothedValue4, RampLengthsOfOneOrLessReachTheTargetAtOnce)
{
    for (int length : { 1, 0, -5 })
    {
        SmoothedValue4 value (0.0f);
        value.setRampLength (length);
        value.setTarget (8.0f);
        EXPECT_EQ (value.getNextValue(), 8.0f) << length;
        EXPECT_EQ (value.current, 8.0f) << length;
        // A length of zero must not end up as a divisor, which would leave an infinite step.
        EXPECT_TRUE (std::isfinite (value.step)) << length;

        // The next ramp starts from the value reached, not from the old one.
        value.setRampLength (2);
        value.setTarget (10.0f);
        EXPECT_EQ (value.getNextValue(), 9.0f) << length;
    }
}

TEST (SmoothedValue4, TargetsAndLengthsLeaveARunningRampAlone)
{
    SmoothedValue4 value (0.0f);
    value.setRampLength (4);
    value.setTarget (4.0f);
    value.getNextValue();

    value.setTarget (4.0f);
    value.setRampLength (100);
    // One of four steps is taken, leaving 3. The repeated target starts nothing, and the length of
    // 100 waits for the next ramp.
    EXPECT_EQ (value.countdown, 3);
    EXPECT_EQ (value.getNextValue(), 2.0f);

    value.snapToTarget();
    EXPECT_FALSE (value.isSmoothing());
    EXPECT_EQ (value.current, 4.0f);

    // A NaN is never equal to the target, so every NaN restarts the ramp.
    value.setTarget (std::numeric_limits<float>::quiet_NaN());
    value.getNextValue();
    value.setTarget (std::numeric_limits<float>::quiet_NaN());
    // The call in between took the countdown to 99; only a restart brings it back to 100.
    EXPECT_EQ (value.countdown, 100);
}
