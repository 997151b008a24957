#pragma once

#include <juce_graphics/juce_graphics.h>

/** The white dot that marks a value on the Space slider and the volume knob,
    with a soft glow around it that grows with the value and is absent at 0. */
struct ValueDot
{
    static void draw (juce::Graphics& g, juce::Point<float> centre, float value);

    static constexpr float dotRadius = 5.0f;

    /** The glow's radius: 5 pixels plus 11 at full value. */
    static float getGlowRadius (float value) noexcept { return value * 11.0f + 5.0f; }
};
