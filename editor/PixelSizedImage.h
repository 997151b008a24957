#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A picture that is drawn stretched into the same area frame after frame,
    kept as a copy at the size the area covers on screen.

    The copy is drawn with the very stretch the picture would be drawn with,
    so the screen shows the same pixels; but a repaint then copies them
    instead of resampling the double-resolution picture for every pixel it
    covers. Where the area does not fall on whole screen pixels (a zoom that
    puts it between two), the picture is stretched as usual. */
class PixelSizedImage
{
public:
    /** Draws source stretched into area, in the coordinates of component,
        which paints with g. */
    void draw (juce::Graphics& g, const juce::Component& component, const juce::Image& source,
               juce::Rectangle<float> area);

    /** Forgets the copy; for a source whose pixels changed in place. */
    void reset();

private:
    bool isFor (const juce::Image& source, juce::Rectangle<float> area, float scale) const;
    void makeCopy (const juce::Image& source, juce::Rectangle<float> area, float scale);

    juce::Image copy;
    juce::Image copiedSource;
    juce::Rectangle<float> copiedArea;
    float copiedScale = 0.0f;
};
