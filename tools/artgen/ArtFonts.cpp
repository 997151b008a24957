/*
 * Builds both typefaces once from font data linked into the program; medium and regular then only
 * wrap a held typeface and set its height, so repeated calls parse no font data again.
 */
#include "tools/artgen/ArtFonts.h"

#include "LullwickFonts.h"

ArtFonts::ArtFonts()
    : mediumTypeface (juce::Typeface::createSystemTypefaceFor (LullwickFonts::RobotoMonoMedium_ttf,
                                                               (size_t) LullwickFonts::RobotoMonoMedium_ttfSize)),
      regularTypeface (juce::Typeface::createSystemTypefaceFor (LullwickFonts::RobotoMonoRegular_ttf,
                                                                (size_t) LullwickFonts::RobotoMonoRegular_ttfSize))
{
}

juce::Font ArtFonts::medium (float height) const
{
    return juce::Font (mediumTypeface).withHeight (height);
}

juce::Font ArtFonts::regular (float height) const
{
    return juce::Font (regularTypeface).withHeight (height);
}
