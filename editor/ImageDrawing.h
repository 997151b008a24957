#pragma once

#include <juce_graphics/juce_graphics.h>

/** Draws the whole picture stretched into area, with the context's current
    opacity; nothing for a null picture or an area that is empty or lies
    nowhere (the framework cannot fit a picture into those).

    The clip is first narrowed to the area: the software renderer clips a
    picture drawn at a fractional place or scale against a copy of the whole
    clip region, which for many small pictures costs far more than drawing
    them. */
void drawImageStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area);
