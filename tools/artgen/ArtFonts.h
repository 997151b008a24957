#pragma once

#include <juce_graphics/juce_graphics.h>

/** The two typefaces the plug-in embeds, made from the same TrueType data,
    so that the artwork's lettering matches the window's own text. */
class ArtFonts
{
public:
    ArtFonts();

    /** Roboto Mono Medium at the given height, for labels and the logo. */
    juce::Font medium (float height) const;

    /** Roboto Mono Regular at the given height, for small print. */
    juce::Font regular (float height) const;

    bool isValid() const { return mediumTypeface != nullptr && regularTypeface != nullptr; }

private:
    juce::Typeface::Ptr mediumTypeface;
    juce::Typeface::Ptr regularTypeface;
};
