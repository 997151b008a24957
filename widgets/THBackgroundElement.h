#pragma once

#include "widgets/THLabelStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

class THDynamicImage;

/** The static decoration a widget leaves on its window's background: an
    optional image centred on the widget's box and an optional text label
    placed around it. A widget carries it as its second base class; the
    background renderer (THBackground) draws every visible element once per
    render, so changing the image or label shows only after the next render.

    The element holds no component: the component that derives from it is
    passed in when it is drawn. Sizes and offsets are in pixels of the
    double-resolution background image, so they appear halved on screen. */
class THBackgroundElement
{
public:
    THBackgroundElement();
    virtual ~THBackgroundElement();

    THLabelStyle labelStyle { juce::Colour (0xff020202), 18.0f, juce::Font() };
    juce::Image image;
    juce::String label;
    float imageOffsetX = 0.0f;   // moves the image from its centred place
    float imageOffsetY = 0.0f;
    float imageWidth = 0.0f;     // the image's own pixel size, taken when it is set
    float imageHeight = 0.0f;

    /** In these three, bounds gives only the element box's width and height;
        origin is the box's top-left corner in the target's coordinates. */
    virtual void drawElementImage (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> origin) const;
    virtual void drawElementLabel (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> origin) const;

    /** Spare hook for subclasses; the kit never calls it. */
    virtual void reservedElementHook();

    /** Draws the image and then the label into target, around owner's bounds
        doubled, with the box's top-left corner at (x, y) (already doubled). */
    virtual void renderInto (juce::Component& owner, float x, float y, THDynamicImage& target) const;

    /** The label's box, (0, 0, 0, 0) for an empty label. */
    virtual juce::Rectangle<float> getLabelBounds (juce::Rectangle<float> bounds, juce::Point<float> origin) const;

    virtual void setImageAndLabel (const juce::Image& newImage, const juce::String& newLabel, const THLabelStyle& newStyle);

    /** Sets the image and, from it, imageWidth and imageHeight. */
    virtual void setImage (const juce::Image& newImage);
};
