/*
 * Checks the parameter table and the helpers that read it: ids derived from names, conversion
 * between a row's own range and the normalised 0 to 1, and the creation of framework parameters. A
 * row's type chooses the class that createParameter builds. The processor's rows must stand at the
 * position their index gives, because they are looked up by enumerator.
 */
#include "core/plugin/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (ParameterDescriptor, IdsAreNamesWithoutSpaces)
{
    const char* expected[] = { "Room", "RoomMix", "Space", "Character", "Volume" };
    for (int i = 0; i < numParameters; ++i)
    {
        EXPECT_EQ (parameterDescriptors[i].index, i);
        EXPECT_EQ (getParameterId (parameterDescriptors[i]), juce::String (expected[i]));
    }
}

TEST (ParameterDescriptor, NormaliseAndDenormaliseByTheRowsType)
{
    // The figures fit Volume running from 0 to 2, which puts 1.0 at one half, and Character from 0
    // to 3, which puts entry 1 at one third.
    EXPECT_FLOAT_EQ (parameterDescriptors[volumeParameter].normalise (1.0f), 0.5f);
    EXPECT_FLOAT_EQ (parameterDescriptors[characterParameter].normalise (3.0f), 1.0f);
    EXPECT_FLOAT_EQ (parameterDescriptors[characterParameter].normalise (1.0f), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ (parameterDescriptors[volumeParameter].denormalise (0.5f), 1.0f);
    EXPECT_FLOAT_EQ (parameterDescriptors[roomParameter].denormalise (1.0f), 1.0f);
}

TEST (ParameterDescriptor, CreatesTheFrameworkParameterOfEachType)
{
    // The array has no terminating null entry, so a scan for one would run past its end; the
    // choice row's range of 0 to 1 covers the two names.
    const char* const twoChoices[] = { "A", "B" };
    // Type 17 lies outside the types named here and, like noneType, must yield a null pointer
    // instead of a parameter.
    const ParameterDescriptor rows[] = {
        { 0, ParameterDescriptor::floatType, -1.0f, 3.0f, 1.0f, "Float Row", "", "", nullptr },
        { 1, ParameterDescriptor::intType, 2, 9, 4, "Int Row", "", "", nullptr },
        { 2, ParameterDescriptor::boolType, 0, 1, 1, "Bool Row", "", "", nullptr },
        { 3, ParameterDescriptor::noneType, 0, 0, 0, "None Row", "", "", nullptr },
        { 4, ParameterDescriptor::choiceType, 0, 1, 1, "Choice Row", "", "", twoChoices },
        { 5, 17, 0, 0, 0, "Unknown Row", "", "", nullptr },
    };

    auto floatParameter = createParameter (rows[0], {}, {});
    auto* asFloat = dynamic_cast<juce::AudioParameterFloat*> (floatParameter.get());
    ASSERT_NE (asFloat, nullptr);
    EXPECT_EQ (asFloat->getParameterID(), juce::String ("FloatRow"));
    EXPECT_FLOAT_EQ (asFloat->get(), 1.0f);
    // The default 1 sits at (1 - (-1)) / (3 - (-1)) = 0.5 of the row's range.
    EXPECT_FLOAT_EQ (floatParameter->getDefaultValue(), 0.5f);

    auto intParameter = createParameter (rows[1], {}, {});
    auto* asInt = dynamic_cast<juce::AudioParameterInt*> (intParameter.get());
    ASSERT_NE (asInt, nullptr);
    EXPECT_EQ (asInt->get(), 4);
    EXPECT_EQ (asInt->getRange().getEnd(), 9);

    auto boolParameter = createParameter (rows[2], {}, {});
    auto* asBool = dynamic_cast<juce::AudioParameterBool*> (boolParameter.get());
    ASSERT_NE (asBool, nullptr);
    EXPECT_TRUE (asBool->get());

    EXPECT_EQ (createParameter (rows[3], {}, {}), nullptr);
    EXPECT_EQ (createParameter (rows[5], {}, {}), nullptr);

    auto choiceParameter = createParameter (rows[4], {}, {});
    auto* asChoice = dynamic_cast<juce::AudioParameterChoice*> (choiceParameter.get());
    ASSERT_NE (asChoice, nullptr);
    EXPECT_EQ (asChoice->choices, juce::StringArray ({ "A", "B" }));
    EXPECT_EQ (asChoice->getIndex(), 1);
}

TEST (ParameterDescriptor, ProcessorTableDefaultsAndTypes)
{
    const float normalisedDefaults[] = { 0.0f, 0.0f, 0.0f, 1.0f, 0.5f };
    const bool continuous[] = { false, true, true, false, true };

    for (int i = 0; i < numParameters; ++i)
    {
        auto parameter = createParameter (parameterDescriptors[i], {}, {});
        ASSERT_NE (parameter, nullptr);
        EXPECT_FLOAT_EQ (parameter->getDefaultValue(), normalisedDefaults[i]) << i;
        EXPECT_TRUE (parameter->getLabel().isEmpty()) << i;
        EXPECT_EQ (isFloatParameter (i), continuous[i]) << i;
    }

    // Indices just before and just past the table must answer false instead of reading a row that
    // does not exist.
    EXPECT_FALSE (isFloatParameter (-1));
    EXPECT_FALSE (isFloatParameter (numParameters));
}

TEST (ParameterDescriptor, GainToDecibels)
{
    // -100 is the floor. 0.00001 reaches it by 20 · log10(0.00001), while zero and negative gains
    // have no finite logarithm and are set to it. A gain of 0.5 gives 20 · log10(0.5) = -6.0206.
    EXPECT_EQ (gainToDecibels (0.00001f), -100.0f);
    EXPECT_EQ (gainToDecibels (0.0f), -100.0f);
    EXPECT_EQ (gainToDecibels (-1.0f), -100.0f);
    EXPECT_EQ (gainToDecibels (1.0f), 0.0f);
    EXPECT_NEAR (gainToDecibels (0.5f), -6.0206f, 1e-4f);
}
