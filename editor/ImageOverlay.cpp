#include "editor/ImageOverlay.h"

ImageOverlay::ImageOverlay()
{
    setInterceptsMouseClicks (false, false);
}

ImageOverlay::~ImageOverlay() = default;

void ImageOverlay::paint (juce::Graphics& g)
{
    if (image.isValid())
        g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
