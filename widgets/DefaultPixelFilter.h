#pragma once

#include "widgets/THPixelFilter.h"

/** The filter a dynamic image starts with: copies pixels unchanged. */
class DefaultPixelFilter : public THPixelFilter
{
public:
    void filterPixel (juce::uint32& out, juce::uint32 in) override;
};
