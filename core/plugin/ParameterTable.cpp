/*
 * Holds the fixed table that describes the host parameters and builds a framework parameter from
 * one of its rows. The row's type decides which class createParameter makes and whether the limits
 * and default are read through asFloat or asInt, so a row's type and values have to agree. The
 * parameter's id is derived from the row's name by getParameterId.
 */
#include "core/plugin/ParameterTable.h"

#include <cmath>

namespace
{
const char* const roomChoices[] = { "Small", "Large" };
const char* const characterChoices[] = { "Eternal", "Antique", "Vintage", "Modern" };
} // namespace

// Rows stand in ParameterIndex order because isFloatParameter looks them up by position; a row
// added or moved needs the same change in the enum.
const ParameterDescriptor parameterDescriptors[numParameters] = {
    { roomParameter, ParameterDescriptor::choiceType, 0, 1, 0, "Room", "", "", roomChoices },
    { roomMixParameter, ParameterDescriptor::floatType, 0.0f, 1.0f, 0.0f, "Room Mix", "dB", "", nullptr },
    { spaceParameter, ParameterDescriptor::floatType, 0.0f, 1.0f, 0.0f, "Space", "dB", "", nullptr },
    { characterParameter, ParameterDescriptor::choiceType, 0, 3, 3, "Character", "", "", characterChoices },
    { volumeParameter, ParameterDescriptor::floatType, 0.0f, 2.0f, 1.0f, "Volume", "dB", "", nullptr },
};

std::unique_ptr<juce::AudioProcessorParameter> createParameter (
    const ParameterDescriptor& row,
    juce::NormalisableRange<float>::ValueRemapFunction convertFrom0To1,
    juce::NormalisableRange<float>::ValueRemapFunction convertTo0To1)
{
    // "Room Mix" gets the id RoomMix, so renaming a row also changes the id by which hosts know
    // the parameter.
    const juce::ParameterID id { getParameterId (row), 1 };
    const juce::String displayName { row.name };

    switch (row.type)
    {
        case ParameterDescriptor::floatType:
        {
            juce::NormalisableRange<float> range { row.minimum.asFloat, row.maximum.asFloat,
                                                   std::move (convertFrom0To1), std::move (convertTo0To1) };
            return std::make_unique<juce::AudioParameterFloat> (id, displayName, range, row.defaultValue.asFloat);
        }

        case ParameterDescriptor::intType:
            return std::make_unique<juce::AudioParameterInt> (id, displayName, row.minimum.asInt,
                                                              row.maximum.asInt, row.defaultValue.asInt);

        case ParameterDescriptor::boolType:
            return std::make_unique<juce::AudioParameterBool> (id, displayName, row.defaultValue.asInt != 0);

        case ParameterDescriptor::choiceType:
        {
            juce::StringArray choices;
            // The maximum is the last valid index, not a count: Character's 3 reads four names, so
            // choiceNames must hold at least maximum + 1 entries.
            for (int i = 0; i <= row.maximum.asInt; ++i)
                choices.add (row.choiceNames[i]);

            return std::make_unique<juce::AudioParameterChoice> (id, displayName, choices, row.defaultValue.asInt);
        }

        default:
            return nullptr;
    }
}

juce::String getParameterId (const ParameterDescriptor& row)
{
    return juce::String (row.name).removeCharacters (" ");
}

bool isFloatParameter (int index) noexcept
{
    if (index < 0 || index >= numParameters)
        return false;

    return parameterDescriptors[index].type == ParameterDescriptor::floatType;
}

float gainToDecibels (float gain) noexcept
{
    // The floor meets the curve without a step, since 20 * log10 (0.00001) is -100, and it keeps
    // zero and negative gains away from the logarithm.
    if (gain <= 0.00001f)
        return -100.0f;

    return 20.0f * std::log10 (gain);
}
