#pragma once

#include "tools/artgen/ArtFonts.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>

/** A picture of the whole window at 1x, composed from the artwork the way
    the editor draws it: the same stacking, rectangles and half-size rules,
    with the controls at sample values, a few tines ringing and stars falling
    below them. It is what the README shows. */
class WindowPreview
{
public:
    static juce::Image compose (const std::map<std::string, juce::Image>& pictures, const ArtFonts& fonts);
};
