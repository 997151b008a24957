#include "editor/ImageDrawing.h"

void drawImageStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area)
{
    if (! image.isValid() || ! area.isFinite() || area.isEmpty())
        return;

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (area.getSmallestIntegerContainer());
    g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
}

void drawPixelSizedImage (juce::Graphics& g, const juce::Image& image, juce::Point<int> topLeft, float scale,
                          float opacity)
{
    if (! image.isValid())
        return;

    // As a fill of whole pixels, which the renderer clips rectangle by
    // rectangle; inside its own bounds the fill never repeats the picture.
    juce::Graphics::ScopedSaveState state (g);
    const auto position = topLeft.toFloat();
    g.setFillType (juce::FillType (image, juce::AffineTransform::scale (1.0f / scale).translated (position)));
    g.setOpacity (opacity);
    g.fillRect (juce::Rectangle<float> (position.x, position.y, (float) image.getWidth() / scale,
                                        (float) image.getHeight() / scale)
                    .getSmallestIntegerContainer());
}
