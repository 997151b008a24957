#pragma once

#include <juce_graphics/juce_graphics.h>

class THListHeaderButton;

/** The look of a list's vertical scrollbar. */
struct THScrollbarStyle
{
    juce::Colour backgroundColour { 0x00000000 };   // the scrollbar's own background colour
    juce::Colour trackColour { 0xa0202020 };
    juce::Colour thumbColour { 0xa0ffffff };
    float thickness = 5.0f;             // 0 or less: the look-and-feel's default width
    float thumbCornerRadius = 3.0f;     // of the track strip and the thumb
    float trackWidthFraction = 1.0f;    // the track strip's width over the scrollbar's
};

/** A list's layout and frame: its popup's frame image, the grid of rows and
    columns with their gaps, whether it scrolls, the plate colour behind it,
    an optional header and the scrollbar's look. A value type that the list
    copies; the fields not taken by the constructor are set afterwards. */
struct THListStyle
{
    THListStyle (juce::Image frameImage, float rowHeight, juce::Colour plateColour, THScrollbarStyle scrollbar);

    juce::Image frameImage;   // double resolution; null: no frame
    int columns = 1;          // items per row; below 1 lays out as 1
    float rowHeight;          // truncated to whole pixels by the layout
    float columnGap = 0.0f;
    float rowGap = 0.0f;
    bool scrollable = false;
    juce::Colour plateColour;
    THListHeaderButton* header = nullptr;   // not owned
    THScrollbarStyle scrollbar;
};
