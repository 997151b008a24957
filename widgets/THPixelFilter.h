#pragma once

#include <juce_core/juce_core.h>

/** A per-pixel transform a THDynamicImage can hold. Pixels are the image's
    own 32-bit premultiplied ARGB values. */
class THPixelFilter
{
public:
    virtual ~THPixelFilter() = default;

    virtual void filterPixel (juce::uint32& out, juce::uint32 in) = 0;
};
