#include "editor/ImageDrawing.h"

void drawImageStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area)
{
    if (! image.isValid() || ! area.isFinite() || area.isEmpty())
        return;

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (area.getSmallestIntegerContainer());
    g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
}
