/*
 * Checks that the parameter table's entries stand in index order and that their identifiers are
 * the expected strings without spaces.
 */
#include "core/ParameterDescriptor.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (ParameterDescriptor, IdsAreNamesWithoutSpaces)
{
    const char* expected[] = { "Room", "RoomMix", "Space", "Character", "Volume" };
    for (int i = 0; i < numParameters; ++i)
    {
        EXPECT_EQ (parameterDescriptors[i].index, i);
        EXPECT_EQ (parameterDescriptors[i].getParameterId(), juce::String (expected[i]));
    }
}
