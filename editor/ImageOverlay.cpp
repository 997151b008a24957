#include "editor/ImageOverlay.h"


ImageOverlay::ImageOverlay()
{
    setInterceptsMouseClicks (false, false);
}

ImageOverlay::~ImageOverlay() = default;

void ImageOverlay::paint (juce::Graphics& g)
{
    pixelSized.draw (g, *this, image, getLocalBounds().toFloat());
}
