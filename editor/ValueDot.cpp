/*
 * Paints an opaque white disc and, for values above 0, a larger translucent one over it: 10.5
 * pixels in radius at 0.5.
 */
#include "editor/ValueDot.h"

void ValueDot::draw (juce::Graphics& g, juce::Point<float> centre, float value)
{
    g.setColour (juce::Colour (0xffffffff));
    g.fillEllipse (centre.x - dotRadius, centre.y - dotRadius, 2.0f * dotRadius, 2.0f * dotRadius);

    if (value > 0.0f)
    {
        const auto r = getGlowRadius (value);
        g.setColour (juce::Colour (0x4dffffff));
        g.fillEllipse (centre.x - r, centre.y - r, 2.0f * r, 2.0f * r);
    }
}
