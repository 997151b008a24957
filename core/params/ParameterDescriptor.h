#pragma once

#include <cstdint>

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
    share this record. It is plain data, so the reverb can use it without the
    framework; the processor turns rows into host parameters with
    createParameter (core/plugin/ParameterTable.h). */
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

    float normalise (float value) const noexcept;
    float denormalise (float proportion) const noexcept;
    float getFieldAsFloat (ParameterField field) const noexcept;
};
