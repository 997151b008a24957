#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where a label or tooltip goes relative to its target's box. A placement
    is a plain int; any other value is valid too (a label then sits at its
    style's offset from the image's top-left corner, centred). */
struct THPlacement
{
    enum Code : int
    {
        above = 0,
        right = 1,
        below = 2,
        left = 3,
        aboveLeft = 4,
        aboveRight = 5,
        belowLeft = 6,
        belowRight = 7,
        centred = 8
    };

    /** How an element's label text sits in its label box: towards the
        element (bottom for labels above it, left for labels to its right...),
        and centred for code 8 and any other value. */
    static juce::Justification getLabelJustification (int placement) noexcept;
};
