/*
 * Converts a value to its proportion of a row's range and back, reading integer bounds as floats.
 */
#include "core/params/ParameterDescriptor.h"

float ParameterDescriptor::getFieldAsFloat (ParameterField field) const noexcept
{
    return type == floatType ? field.asFloat : (float) field.asInt;
}

float ParameterDescriptor::normalise (float value) const noexcept
{
    const float low = getFieldAsFloat (minimum);
    const float high = getFieldAsFloat (maximum);
    // Nothing is clamped: with bounds 0 and 4, a value of 5 gives 1.25.
    return (value - low) / (high - low);
}

float ParameterDescriptor::denormalise (float proportion) const noexcept
{
    const float low = getFieldAsFloat (minimum);
    const float high = getFieldAsFloat (maximum);
    return (high - low) * proportion + low;
}
