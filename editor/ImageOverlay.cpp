#include "editor/ImageOverlay.h"

#include "editor/ImageDrawing.h"

ImageOverlay::ImageOverlay()
{
    setInterceptsMouseClicks (false, false);
}

ImageOverlay::~ImageOverlay() = default;

void ImageOverlay::paint (juce::Graphics& g)
{
    drawImageStretched (g, image, getLocalBounds().toFloat());
}
