/*
 * Draws one picture over the component's bounds, through paint or by the owner's direct call to
 * paintPicture, which draws whatever drawnByOwner says.
 */
#include "editor/ImageOverlay.h"

#include "editor/ImageDrawing.h"

ImageOverlay::ImageOverlay()
{
    setInterceptsMouseClicks (false, false);
}

ImageOverlay::~ImageOverlay() = default;

void ImageOverlay::paint (juce::Graphics& g)
{
    if (! drawnByOwner)
        paintPicture (g);
}

void ImageOverlay::paintPicture (juce::Graphics& g)
{
    drawImageStretched (g, image, getLocalBounds().toFloat());
}

void ImageOverlay::setDrawnByOwner (bool shouldBeDrawnByOwner)
{
    drawnByOwner = shouldBeDrawnByOwner;
    repaint();
}
