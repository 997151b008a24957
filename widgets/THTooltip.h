#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A small text box that its owner shows next to a target and hides again,
    fading in and out on its own 16 ms timer.

    It is an ordinary child component that moves itself, on every showing,
    into its container: the nearest THTooltipParent above the target, or else
    the child of the top-level component on the way to the target. It never
    takes mouse clicks. The owner hides it by clearing shown; the timer then
    fades it out and stops. Owners set the colours, the font and shown
    directly. */
class THTooltip : public juce::Component,
                  public juce::Timer
{
public:
    THTooltip();
    ~THTooltip() override;

    /** Clears the text, marks the tooltip shown, moves it into its container,
        places a box of width by height next to target by placement (a
        THPlacement code), gap and offset, and starts the fade. A null target
        keeps the parent and bounds as they are. */
    virtual void showFor (juce::Component* target, int width, int height, int placement,
                          float gap, juce::Point<float> offset, int newJustification);

    void setText (juce::String newText);

    void paint (juce::Graphics& g) override;

    /** One fade step: the level rises while shown and falls otherwise; the
        timer stops once the level is back at 0. */
    void timerCallback() override;

    virtual void drawBackground (juce::Graphics& g);
    virtual void drawText (juce::Graphics& g);

    /** The box's top-left corner for a target of targetWidth by targetHeight
        whose offset centre is (centreX, centreY): truncated toward zero. */
    static juce::Point<int> placeBox (float centreX, float centreY, int targetWidth, int targetHeight,
                                      int width, int height, int placement, float gap);

    float borderWidth = 0.5f;
    bool shown = false;
    juce::String text;
    juce::Colour textColour { 0xa0000000 };
    juce::Colour backgroundColour { 0xd0ffffe0 };
    juce::Colour outlineColour { 0xa0000000 };
    juce::Font font;
    float fadeLevel = 0.0f;   // 0 to 1.5; above 1 the tooltip holds at full opacity
    float fadeStep = 0.1f;    // per tick
    float cornerRadius = 2.0f;   // 0 or less: a square box with a 1-pixel outline
    int justification = juce::Justification::centred;

    static constexpr int tickMilliseconds = 16;
    static constexpr float maxFadeLevel = 1.5f;

private:
    /** Finds where the tooltip goes and target's position in it. */
    static juce::Component* findContainer (juce::Component& target, juce::Point<int>& targetPosition);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (THTooltip)
};
