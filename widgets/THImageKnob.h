#pragma once

#include "widgets/THBackgroundElement.h"
#include "widgets/THParameterComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The kit's rotary control: the value is the rotation of knobImage, or,
    without an image, a dot on a dark disc.

    A vertical drag changes the value by the distance times sensitivity over
    max (60, height) (a tenth of that with Alt), a wheel step by its vertical
    delta times 0.2 (0.02 with Alt), and a double-click resets it to the
    delegate's default inside one gesture. Every change goes to the delegate.
    A disabled knob still reports hover. */
class THImageKnob : public THParameterComponent,
                    public THBackgroundElement
{
public:
    THImageKnob();
    ~THImageKnob() override;

    juce::Image knobImage;                           // null: the plain disc and dot
    juce::Point<int> lastMousePosition;
    float rotationRange = juce::MathConstants<float>::pi * 0.75f;   // half the sweep, radians
    float sensitivity = 0.45f;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** These do nothing when v equals the stored value. */
    void setValue (float v, bool repaintNow) override;
    void setValue (float v) override;
    void updateValue (int index, float newValue) override;

    /** -rotationRange at 0, +rotationRange at 1. */
    virtual float getAngleForValue (float v) const;

    /** The plain drawing: a dark disc with a light dot at angle a, measured
        from straight down, anticlockwise on screen. */
    virtual void drawDefaultKnob (juce::Graphics& g, float a);

    virtual float getRotationRange() const;
    virtual void setRotationRange (float newRange);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (THImageKnob)
};

/** Draws the whole image scaled by bounds' width over the image's width
    (keeping its aspect ratio), rotated by angle (radians, clockwise on
    screen) about its centre, with its top-left corner at bounds' origin.
    Leaves g's opacity set to opacity. Draws nothing for a null image or a
    non-finite angle or scale. */
void drawImageRotated (juce::Graphics& g, const juce::Image& image,
                       juce::Rectangle<float> bounds, float opacity, float angle);
