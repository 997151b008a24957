#pragma once

#include "widgets/THImageKnob.h"

/** The Volume knob: a thin arc that lights up clockwise from the lower left
    to the value, coloured by a ring picture that brightens along the way,
    with a white dot at its end and a glow that grows with the value. The
    mouse handling is the kit knob's; it needs no pictures, since it
    computes its ring whenever it is resized. */
class VolumeKnob : public THImageKnob
{
public:
    VolumeKnob();
    ~VolumeKnob() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The ring picture: every pixel takes the gradient's colour for its
        angle around the centre, running clockwise from the lower right back
        to it. A null image for a size of zero or less. */
    static juce::Image createRingImage (juce::ColourGradient gradient, int width, int height);

    /** Draws ringImage into area, clipped to the arc from the lowest value's
        angle to angle. */
    void drawValueArc (juce::Graphics& g, juce::Rectangle<float> area, float angle);

    /** The 84-pixel square centred in the knob that the arc and dot ride on. */
    juce::Rectangle<float> getKnobSquare() const;

    /** The dot's centre for the stored value. */
    juce::Point<float> getDotCentre() const;

    juce::Image ringImage;   // made by resized; null until then

    static constexpr float knobSize = 84.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VolumeKnob)
};
