/*
 * Checks a fade-in ramp that is read one table entry per call to next(). reserve sets the
 * capacity, setLength then makes and fills the table, and next() holds the last entry once the
 * ramp has run out. A ramp can also read another's table while it keeps a position of its own.
 */
#include "core/kit/FadeRamp.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (FadeRamp, FillsARisingQuarterSine)
{
    FadeRamp ramp;
    ramp.reserve (88200);
    ramp.setLength (57329);
    EXPECT_EQ (ramp.length, 57329);

    // Entry i is sin ((i / length)^2 * pi / 2). The test compares exactly, so it repeats the
    // roundings: square in single precision, product in double, sine in single.
    const float last = std::sin ((float) ((double) std::pow (57328.0f / 57329.0f, 2.0f) * 1.5707963267948966));
    EXPECT_EQ (ramp.table[57328], last);
    EXPECT_LE (last, 1.0f);
    EXPECT_GT (last, 0.9999f);

    float previous = ramp.next();
    EXPECT_EQ (previous, 0.0f);
    for (int i = 1; i < 57329; ++i)
    {
        const float value = ramp.next();
        // Only a falling value is an error, since neighbours near the flat top can round to the
        // same float.
        ASSERT_GE (value, previous) << i;
        previous = value;
    }

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (ramp.next(), last);

    ramp.restart();
    EXPECT_EQ (ramp.next(), 0.0f);
}

TEST (FadeRamp, LengthOverCapacityWarnsAndClamps)
{
    FadeRamp ramp;
    ramp.reserve (5);
    // The capacity may exceed the request, and no table exists until a length is set.
    EXPECT_EQ (ramp.capacity, 10);
    EXPECT_EQ (ramp.table, nullptr);

    testing::internal::CaptureStdout();
    ramp.setLength (20);
    EXPECT_EQ (testing::internal::GetCapturedStdout(), "Warning! Ramp length over maximum.\n");
    EXPECT_EQ (ramp.length, 10);
}

TEST (FadeRamp, WithoutStorageOrLengthItReadsZero)
{
    FadeRamp unprepared;
    unprepared.setLength (10);
    EXPECT_EQ (unprepared.next(), 0.0f);

    FadeRamp empty;
    empty.reserve (100);
    empty.setLength (0);
    EXPECT_EQ (empty.next(), 0.0f);

    // Shortening a ramp that has run past the new end holds its new last entry.
    FadeRamp shortened;
    shortened.reserve (100);
    shortened.setLength (100);
    for (int i = 0; i < 90; ++i)
        shortened.next();
    // The position stays at 90 through the change of length; a restart would make the next read 0.
    shortened.setLength (50);
    EXPECT_EQ (shortened.next(), shortened.table[49]);
}

TEST (FadeRamp, ASharingRampReadsTheSourceTableAtItsOwnPosition)
{
    FadeRamp source;
    source.reserve (200);
    source.setLength (150);

    FadeRamp own, shared;
    own.reserve (200);
    own.setLength (150);
    shared.shareTableOf (source);
    EXPECT_EQ (shared.length, 150);
    // The sharing ramp owns no table and reads the source's, so the source has to keep its table
    // meanwhile.
    EXPECT_EQ (shared.table, nullptr);

    // Moves the source one entry ahead, so a shared position would show as a mismatch at once.
    source.next();
    for (int i = 0; i < 160; ++i)
        ASSERT_EQ (shared.next(), own.next()) << i;

    // Given storage again, it fills a table of its own.
    shared.reserve (100);
    shared.setLength (100);
    ASSERT_NE (shared.table, nullptr);
    // The read pointer must have left the source's table for the new one.
    EXPECT_EQ (shared.values, shared.table.get());
}
