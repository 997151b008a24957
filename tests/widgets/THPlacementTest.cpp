/*
 * Label codes 0 to 8 each give fixed juce justification flags, and the codes tried outside that
 * range give centred, like code 8.
 */
#include "widgets/THPlacement.h"

#include <gtest/gtest.h>

TEST (THPlacement, LabelJustificationTowardsTheElement)
{
    // Flags are sums: 20 is bottom (16) plus horizontally centred (4).
    const int expected[] = { 20, 33, 12, 34, 17, 18, 9, 10, 36 };

    for (int code = 0; code < 9; ++code)
        EXPECT_EQ (THPlacement::getLabelJustification (code).getFlags(), expected[code]) << code;

    EXPECT_EQ (THPlacement::getLabelJustification (9).getFlags(), 36);
    EXPECT_EQ (THPlacement::getLabelJustification (-1).getFlags(), 36);
}
