#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

/** One of the framework's parameter types (float, int, bool or choice) that
    ignores a value that is not a finite number: the parameter keeps the
    value it had, whoever sends it (the host, a restored state, the editor).
    The framework's own setValue stores NaN as it comes, since its range's
    clamp lets NaN through, and a choice rounds NaN to an index; it turns an
    infinity into an end of the range. Every finite value is stored exactly
    as the framework stores it. */
template <typename FrameworkParameter>
class FiniteParameter final : public FrameworkParameter
{
public:
    using FrameworkParameter::FrameworkParameter;

private:
    void setValue (float newValue) override
    {
        if (std::isfinite (newValue))
            storeAsTheFrameworkDoes (newValue);
    }

    /** The framework's setValue for the type, which this class replaces. */
    void storeAsTheFrameworkDoes (float newValue);
};

template <> void FiniteParameter<juce::AudioParameterFloat>::storeAsTheFrameworkDoes (float);
template <> void FiniteParameter<juce::AudioParameterInt>::storeAsTheFrameworkDoes (float);
template <> void FiniteParameter<juce::AudioParameterBool>::storeAsTheFrameworkDoes (float);
template <> void FiniteParameter<juce::AudioParameterChoice>::storeAsTheFrameworkDoes (float);
