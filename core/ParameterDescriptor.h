#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <memory>

/** One 32-bit field of a descriptor row: a float on float rows, an int32 on
    every other row. Readers go through ParameterDescriptor::getFieldAsFloat. */
union ParameterField
{
    constexpr ParameterField (float value) noexcept : asFloat (value) {}
    constexpr ParameterField (int value) noexcept : asInt (value) {}

    float asFloat;
    int32_t asInt;
};

/** Describes one parameter: the processor's five and the reverb's 26 rows
    share this record. */
struct ParameterDescriptor
{
    enum Type : int32_t
    {
        floatType = 0,
        intType = 1,
        boolType = 2,
        noneType = 3,
        choiceType = 4
    };

    int32_t index;
    int32_t type;
    ParameterField minimum;
    ParameterField maximum;
    ParameterField defaultValue;
    const char* name;
    const char* unitLabel;
    const char* description;
    const char* const* choiceNames;

    /** A new framework parameter made from this row, or null for a row that
        asks for none. The remap functions are used by float rows only. */
    std::unique_ptr<juce::AudioProcessorParameter> createParameter (
        juce::NormalisableRange<float>::ValueRemapFunction convertFrom0To1,
        juce::NormalisableRange<float>::ValueRemapFunction convertTo0To1) const;

    float normalise (float value) const noexcept;
    float denormalise (float proportion) const noexcept;
    float getFieldAsFloat (ParameterField field) const noexcept;

    /** The name with every space removed. */
    juce::String getParameterId() const;
};

enum ParameterIndex
{
    roomParameter = 0,
    roomMixParameter = 1,
    spaceParameter = 2,
    characterParameter = 3,
    volumeParameter = 4,
    numParameters = 5
};

extern const ParameterDescriptor parameterDescriptors[numParameters];

/** True when the processor's parameter at index (0 to 4) is continuous. */
bool isFloatParameter (int index) noexcept;

/** Decibels of a linear gain, with -100 standing for silence. */
float gainToDecibels (float gain) noexcept;
