#pragma once

#include "widgets/THPlacement.h"

#include <juce_graphics/juce_graphics.h>

/** The kit's text style: a label's placement, its text and background
    colours for the normal, selected and pressed states, a corner radius, an
    offset and a font. Element labels use position, textColour, the offsets,
    font and fontHeight; list rows use the rest as well. A value type: copy
    and assign it freely. */
struct THLabelStyle
{
    /** The font is given the height through juce::Font (which keeps heights
        within 0.1 to 10000); fontHeight keeps the height exactly as passed. */
    THLabelStyle (juce::Colour textColour, float fontHeight, juce::Font font);

    int position = THPlacement::below;
    juce::Colour textColour;
    juce::Colour selectedTextColour;
    juce::Colour pressedTextColour;
    juce::Colour backgroundColour { 0x00000000 };
    juce::Colour selectedBackgroundColour { 0x00000000 };
    juce::Colour pressedBackgroundColour { 0x00000000 };
    float cornerRadius = 3.0f;
    float offsetX = 0.0f;   // list rows: the text's inset from the left edge
    float offsetY = 0.0f;
    juce::Font font;
    float fontHeight;       // label boxes are fontHeight + 5 high
};
