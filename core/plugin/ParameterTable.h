#pragma once

#include "core/params/ParameterDescriptor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

enum ParameterIndex
{
    roomParameter = 0,
    roomMixParameter = 1,
    spaceParameter = 2,
    characterParameter = 3,
    volumeParameter = 4,
    numParameters = 5
};

/** The processor's five parameters, in index order. */
extern const ParameterDescriptor parameterDescriptors[numParameters];

/** A new framework parameter made from the row, or null for a row that asks
    for none. The remap functions are used by float rows only. */
std::unique_ptr<juce::AudioProcessorParameter> createParameter (
    const ParameterDescriptor& row,
    juce::NormalisableRange<float>::ValueRemapFunction convertFrom0To1,
    juce::NormalisableRange<float>::ValueRemapFunction convertTo0To1);

/** The row's name with every space removed. */
juce::String getParameterId (const ParameterDescriptor& row);

/** True when the processor's parameter at index (0 to 4) is continuous. */
bool isFloatParameter (int index) noexcept;

/** Decibels of a linear gain, with -100 standing for silence. */
float gainToDecibels (float gain) noexcept;
