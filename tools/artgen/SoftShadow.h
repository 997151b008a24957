#pragma once

#include <juce_graphics/juce_graphics.h>

/** Soft shadows and glows: a shape's coverage, blurred, then painted in one
    colour. The blur is three integer box passes, close to a gaussian and the
    same on every machine. */
class SoftShadow
{
public:
    /** Paints the blurred shape of path (in g's pixels, no transform) in colour,
        moved by offset; radius is the box half-width in pixels. */
    static void draw (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius,
                      juce::Point<float> offset, juce::Rectangle<int> canvas);

    /** Blurs a single-channel image in place. */
    static void blur (juce::Image& mask, int radius);
};
