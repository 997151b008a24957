#include "core/plugin/FiniteParameter.h"

#include <atomic>

namespace
{
// The framework keeps each parameter's value in a private member that only
// its own setValue writes, and FiniteParameter has to replace that setValue
// to see the value before the framework's clamp does. The language lets an
// explicit instantiation name a private member, so the templates below hand
// out a pointer to it, one type at a time, and to nothing else.
using StoredValue = std::atomic<float>;

template <typename Parameter>
struct StoredValueTag
{
    using Member = StoredValue Parameter::*;
};

template <typename Parameter, typename StoredValueTag<Parameter>::Member member>
struct StoredValueAccess
{
    friend typename StoredValueTag<Parameter>::Member storedValueOf (StoredValueTag<Parameter>) { return member; }
};

StoredValueTag<juce::AudioParameterFloat>::Member storedValueOf (StoredValueTag<juce::AudioParameterFloat>);
StoredValueTag<juce::AudioParameterInt>::Member storedValueOf (StoredValueTag<juce::AudioParameterInt>);
StoredValueTag<juce::AudioParameterBool>::Member storedValueOf (StoredValueTag<juce::AudioParameterBool>);
StoredValueTag<juce::AudioParameterChoice>::Member storedValueOf (StoredValueTag<juce::AudioParameterChoice>);

template struct StoredValueAccess<juce::AudioParameterFloat, &juce::AudioParameterFloat::value>;
template struct StoredValueAccess<juce::AudioParameterInt, &juce::AudioParameterInt::value>;
template struct StoredValueAccess<juce::AudioParameterBool, &juce::AudioParameterBool::value>;
template struct StoredValueAccess<juce::AudioParameterChoice, &juce::AudioParameterChoice::value>;

template <typename Parameter>
StoredValue& storedValue (Parameter& parameter)
{
    return parameter.*storedValueOf (StoredValueTag<Parameter> {});
}
} // namespace

// Each body is the framework's own setValue for its type.

template <>
void FiniteParameter<juce::AudioParameterFloat>::storeAsTheFrameworkDoes (float newValue)
{
    storedValue<juce::AudioParameterFloat> (*this) = convertFrom0to1 (newValue);
    valueChanged (get());
}

template <>
void FiniteParameter<juce::AudioParameterInt>::storeAsTheFrameworkDoes (float newValue)
{
    storedValue<juce::AudioParameterInt> (*this) = convertFrom0to1 (newValue);
    valueChanged (get());
}

template <>
void FiniteParameter<juce::AudioParameterBool>::storeAsTheFrameworkDoes (float newValue)
{
    storedValue<juce::AudioParameterBool> (*this) = newValue;
    valueChanged (get());
}

template <>
void FiniteParameter<juce::AudioParameterChoice>::storeAsTheFrameworkDoes (float newValue)
{
    storedValue<juce::AudioParameterChoice> (*this) = convertFrom0to1 (newValue);
    valueChanged (getIndex());
}
