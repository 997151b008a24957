#pragma once

#include "widgets/THPixelFilter.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

/** An ARGB image of fixed size with a read-write pixel view held for its
    whole life, and a small pixel API over it.

    The image is a software image, whose pixel view is the image's own memory:
    drawing through a juce::Graphics and writing through the view reach the
    same pixels, and the view never writes stale pixels back. Pixels are the
    image's 32-bit premultiplied ARGB values (in memory: blue, green, red,
    alpha), addressed through the view's line stride. */
class THDynamicImage
{
public:
    /** Sizes below 1 are taken as 1: the framework has no empty images. */
    THDynamicImage (int width, int height);
    virtual ~THDynamicImage();

    std::unique_ptr<THPixelFilter> filter;   // held only: no operation applies it
    juce::Colour colour { 0xffffffff };      // the drawing colour
    juce::uint32 pixel = 0;                  // colour as a stored pixel, set by setColour
    int width;
    int height;
    juce::Image image;
    std::unique_ptr<juce::Image::BitmapData> bitmapData;

    /** Makes every pixel transparent. */
    virtual void clear();

    /** Lowers each colour byte of every pixel by colourStep and its alpha byte
        by alphaStep, stopping at 0. */
    virtual void fade (int alphaStep, int colourStep);

    /** Deletes the current filter and takes ownership of the new one. */
    virtual void setPixelFilter (THPixelFilter* newFilter);

    virtual void setColour (juce::Colour newColour);

    /** Write pixel, or value, at (x, y); coordinates are limited to the image. */
    virtual void setPixel (int x, int y);
    virtual void setPixel (int x, int y, juce::uint32 value);

    /** The value at (x, y); 0 outside the image. */
    virtual juce::uint32 getPixel (int x, int y) const;

    /** Opens the pixel view over the whole image anew. */
    void renewPixelView();

private:
    juce::uint32* pixelAddress (int x, int y) const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (THDynamicImage)
};
