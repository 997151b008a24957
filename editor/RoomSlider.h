#pragma once

#include "widgets/THSlider.h"

/** The Room Mix fader: the fader-cap picture, at half its pixel size,
    travelling between 10 pixels below the top (at 1) and 10 pixels above
    the bottom (at 0). The mouse handling is the kit slider's; without a
    picture nothing is drawn and the fader still works. */
class RoomSlider : public THSlider
{
public:
    RoomSlider();
    ~RoomSlider() override;

    void paint (juce::Graphics& g) override;

    /** Where the cap is drawn for the stored value. */
    juce::Rectangle<float> getCapBounds() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoomSlider)
};
