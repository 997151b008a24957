#pragma once

#include "widgets/THBackgroundElement.h"
#include "widgets/THParameterComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The kit's linear control: a thumb travelling along the component, drawn
    from thumbImage over an optional track image, or as a plain line and
    rounded thumb without a thumb image. Vertical unless the owner sets
    horizontal after setup.

    A drag along the travel changes the value by one over max (60, length)
    per pixel (a tenth of that with Alt), a wheel step by its vertical delta
    times 0.2 (0.02 with Alt), and a double-click resets it to the delegate's
    default inside one gesture. Every change goes to the delegate. */
class THSlider : public THParameterComponent,
                 public THBackgroundElement
{
public:
    THSlider();
    ~THSlider() override;

    juce::Point<int> lastMousePosition;
    juce::Image thumbImage;                    // null: the plain line and thumb
    bool horizontal = false;
    float thumbHeight = 0.0f;
    float thumbWidth = 0.0f;
    bool hasTrack = false;
    juce::Image trackImage;
    float trackThickness = 0.0f;               // across the travel
    juce::Colour colour { 0xff333333 };        // of the plain drawing

    /** Binds the slider and sets its pictures; leaves it vertical. A null
        track leaves the track fields as they were; the thickness is cut to
        a whole number. */
    void setup (int index, THParameterDelegate* newDelegate, const juce::Image& thumb,
                int newThumbWidth, int newThumbHeight, const juce::Image& track, float newTrackThickness);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    /** These store the value and repaint, even when it is unchanged. */
    using THParameterComponent::setValue;
    void setValue (float v) override;
    void updateValue (int index, float newValue) override;

    /** The plain drawing: a 2-pixel line along the travel and a rounded thumb. */
    virtual void drawDefaultSlider (juce::Graphics& g);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (THSlider)
};
