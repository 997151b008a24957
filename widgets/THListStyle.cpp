/*
 * Fills a list style from four constructor values; the other fields keep their defaults.
 */
#include "widgets/THListStyle.h"

THListStyle::THListStyle (juce::Image frame, float height, juce::Colour plate, THScrollbarStyle scrollbarStyle)
    : frameImage (std::move (frame)),
      rowHeight (height),
      plateColour (plate),
      scrollbar (scrollbarStyle)
{
}
