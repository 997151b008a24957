#pragma once

#include "widgets/THDynamicImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A component's static decoration, rendered once per layout into an image
    of twice the component's size and painted from that cache afterwards.

    A render holds, in order: fillColour, sourceImage stretched over the
    whole image, whatever the delegate paints, and the image and label of
    every visible THBackgroundElement below the owner (not below a
    THBackgroundLayer, which keeps its own background). Owners set the
    fields directly, call render in their resized and paint the result. */
class THBackground
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;

        /** g is already scaled by 2: paint in the owner's own coordinates.
            width and height are the owner's size as passed to render. */
        virtual void paintBackground (juce::Graphics& g, float width, float height) = 0;
    };

    THBackground();
    ~THBackground();

    Delegate* delegate = nullptr;              // not owned
    juce::Colour fillColour { 0xff7f7f7f };
    juce::Image sourceImage;
    juce::Image fallbackImage;                 // painted while nothing is rendered
    std::unique_ptr<THDynamicImage> dynamicImage;
    juce::Image* renderedImage = nullptr;      // the dynamic image's image after a render

    /** Renders a new image of int (2 * width) by int (2 * height) pixels. An
        owner smaller than that allows (below half a pixel) gets no image. */
    void render (juce::Component& owner, float width, float height);

    /** Draws the last render, or the fallback image while there is none,
        stretched to (0, 0, width, height). Nothing when that image is null. */
    void paint (juce::Graphics& g, float width, float height) const;

    /** Draws the elements among children and their visible subtrees, back to
        front; offsetX and offsetY are the children's parent's place in the
        owner, in the owner's own pixels. */
    static void renderChildren (const juce::Array<juce::Component*>& children,
                                THDynamicImage& target, int offsetX, int offsetY);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (THBackground)
};
