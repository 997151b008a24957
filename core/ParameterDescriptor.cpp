#include "core/ParameterDescriptor.h"

#include <cmath>

namespace
{
const char* const roomChoices[] = { "Small", "Large" };
const char* const characterChoices[] = { "Eternal", "Antique", "Vintage", "Modern" };
} // namespace

const ParameterDescriptor parameterDescriptors[numParameters] = {
    { roomParameter, ParameterDescriptor::choiceType, 0, 1, 0, "Room", "", "", roomChoices },
    { roomMixParameter, ParameterDescriptor::floatType, 0.0f, 1.0f, 0.0f, "Room Mix", "dB", "", nullptr },
    { spaceParameter, ParameterDescriptor::floatType, 0.0f, 1.0f, 0.0f, "Space", "dB", "", nullptr },
    { characterParameter, ParameterDescriptor::choiceType, 0, 3, 3, "Character", "", "", characterChoices },
    { volumeParameter, ParameterDescriptor::floatType, 0.0f, 2.0f, 1.0f, "Volume", "dB", "", nullptr },
};

std::unique_ptr<juce::AudioProcessorParameter> ParameterDescriptor::createParameter (
    juce::NormalisableRange<float>::ValueRemapFunction convertFrom0To1,
    juce::NormalisableRange<float>::ValueRemapFunction convertTo0To1) const
{
    const juce::ParameterID id { getParameterId(), 1 };
    const juce::String displayName { name };

    switch (type)
    {
        case floatType:
        {
            juce::NormalisableRange<float> range { minimum.asFloat, maximum.asFloat,
                                                   std::move (convertFrom0To1), std::move (convertTo0To1) };
            return std::make_unique<juce::AudioParameterFloat> (id, displayName, range, defaultValue.asFloat);
        }

        case intType:
            return std::make_unique<juce::AudioParameterInt> (id, displayName, minimum.asInt,
                                                              maximum.asInt, defaultValue.asInt);

        case boolType:
            return std::make_unique<juce::AudioParameterBool> (id, displayName, defaultValue.asInt != 0);

        case choiceType:
        {
            juce::StringArray choices;
            for (int i = 0; i <= maximum.asInt; ++i)
                choices.add (choiceNames[i]);

            return std::make_unique<juce::AudioParameterChoice> (id, displayName, choices, defaultValue.asInt);
        }

        default:
            return nullptr;
    }
}

float ParameterDescriptor::getFieldAsFloat (ParameterField field) const noexcept
{
    return type == floatType ? field.asFloat : (float) field.asInt;
}

float ParameterDescriptor::normalise (float value) const noexcept
{
    const float low = getFieldAsFloat (minimum);
    const float high = getFieldAsFloat (maximum);
    return (value - low) / (high - low);
}

float ParameterDescriptor::denormalise (float proportion) const noexcept
{
    const float low = getFieldAsFloat (minimum);
    const float high = getFieldAsFloat (maximum);
    return (high - low) * proportion + low;
}

juce::String ParameterDescriptor::getParameterId() const
{
    return juce::String (name).removeCharacters (" ");
}

bool isFloatParameter (int index) noexcept
{
    if (index < 0 || index >= numParameters)
        return false;

    return parameterDescriptors[index].type == ParameterDescriptor::floatType;
}

float gainToDecibels (float gain) noexcept
{
    if (gain <= 0.00001f)
        return -100.0f;

    return 20.0f * std::log10 (gain);
}
