/*
 * Maps a placement code to the alignment of text in its label box, pushing the text to the side
 * that faces the target: left gives centredRight. Corner codes flip only the vertical side, so
 * aboveLeft gives bottomLeft.
 */
#include "widgets/THPlacement.h"

juce::Justification THPlacement::getLabelJustification (int placement) noexcept
{
    switch (placement)
    {
        case above:       return juce::Justification::centredBottom;
        case right:       return juce::Justification::centredLeft;
        case below:       return juce::Justification::centredTop;
        case left:        return juce::Justification::centredRight;
        case aboveLeft:   return juce::Justification::bottomLeft;
        case aboveRight:  return juce::Justification::bottomRight;
        case belowLeft:   return juce::Justification::topLeft;
        case belowRight:  return juce::Justification::topRight;
        case centred:
        default:          return juce::Justification::centred;
    }
}
