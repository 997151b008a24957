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

/** Draws a picture made at the screen's pixel size (scale screen pixels to
    a unit of g) with its top-left corner at a whole pixel, at opacity.

    In software it is copied in tiles, each only where the clip region
    reaches it: the software renderer clips a picture through an edge table
    built from the whole region, which for a large picture under a region
    of many rectangles (a frame of moving tines and stars) costs more than
    copying the pixels. */
void drawPixelSizedImage (juce::Graphics& g, const juce::Image& image, juce::Point<int> topLeft, float scale,
                          float opacity);
