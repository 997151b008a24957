/*
 * Overwrites out without blending, so its previous value never shows through.
 */
#include "widgets/DefaultPixelFilter.h"

void DefaultPixelFilter::filterPixel (juce::uint32& out, juce::uint32 in)
{
    out = in;
}
