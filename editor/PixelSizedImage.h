#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Something drawn into the same area frame after frame, kept as a copy at
    the size the area covers on screen.

    The copy is drawn with the very operations that would draw on screen, so
    the screen shows the same pixels; but a repaint then copies them instead
    of, say, resampling a double-resolution picture for every pixel it
    covers. Where the area does not fall on whole screen pixels (a zoom that
    puts it between two), nothing is kept and the caller draws as usual. */
class PixelSizedImage
{
public:
    using Painter = std::function<void (juce::Graphics&)>;

    /** Draws into area, in the coordinates of component, which paints with
        g, what painter draws there; true unless the area lies between
        screen pixels, where nothing was drawn. The copy is made the first
        time for an area and scale, and after a reset. A painter that covers
        every pixel of the area with opaque colour may say so: its copy then
        replaces the pixels below instead of being blended over them. */
    bool draw (juce::Graphics& g, const juce::Component& component, juce::Rectangle<float> area,
               const Painter& painter, bool opaque = false);

    /** Draws source stretched into area, from a copy where one can be kept. */
    void draw (juce::Graphics& g, const juce::Component& component, const juce::Image& source,
               juce::Rectangle<float> area);

    /** Forgets the copy; for a picture that changed. */
    void reset();

private:
    bool isFor (juce::Rectangle<float> area, float scale) const;
    void makeCopy (juce::Rectangle<float> area, float scale, const Painter& painter, bool opaque);

    juce::Image copy;
    juce::Image copiedSource;
    juce::Rectangle<float> copiedArea;
    float copiedScale = 0.0f;
};
