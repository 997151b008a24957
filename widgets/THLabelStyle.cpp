#include "widgets/THLabelStyle.h"

THLabelStyle::THLabelStyle (juce::Colour colour, float height, juce::Font newFont)
    : textColour (colour),
      selectedTextColour (colour),
      pressedTextColour (colour),
      font (newFont.withHeight (height)),
      fontHeight (height)
{
}
