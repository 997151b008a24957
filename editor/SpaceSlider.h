#pragma once

#include "widgets/THSlider.h"

/** The Space control: a white dot travelling up and down, from 26 pixels
    below the top (at 1) to 15 pixels above the bottom (at 0), with a soft
    glow that grows with the value. The mouse handling is the kit slider's;
    it needs no pictures. */
class SpaceSlider : public THSlider
{
public:
    SpaceSlider();
    ~SpaceSlider() override;

    void paint (juce::Graphics& g) override;

    /** The dot's centre for the stored value. */
    juce::Point<float> getDotCentre() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpaceSlider)
};
