#include "editor/PixelSizedImage.h"

#include "editor/ImageDrawing.h"

#include <cmath>

namespace
{
bool isWhole (float value)
{
    return std::isfinite (value) && value == std::round (value);
}
} // namespace

void PixelSizedImage::reset()
{
    copy = {};
    copiedSource = {};
}

bool PixelSizedImage::isFor (const juce::Image& source, juce::Rectangle<float> area, float scale) const
{
    return copy.isValid() && copiedSource == source && copiedArea == area && copiedScale == scale;
}

void PixelSizedImage::makeCopy (const juce::Image& source, juce::Rectangle<float> area, float scale)
{
    copy = juce::Image (juce::Image::ARGB, (int) (area.getWidth() * scale), (int) (area.getHeight() * scale), true,
                        juce::SoftwareImageType());
    {
        // The same stretch as on screen, less a shift by whole pixels.
        juce::Graphics g (copy);
        g.addTransform (juce::AffineTransform::scale (scale));
        drawImageStretched (g, source, area.withZeroOrigin());
    }

    copiedSource = source;
    copiedArea = area;
    copiedScale = scale;
}

void PixelSizedImage::draw (juce::Graphics& g, const juce::Component& component, const juce::Image& source,
                            juce::Rectangle<float> area)
{
    if (! source.isValid() || ! area.isFinite() || area.isEmpty())
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto* window = component.getTopLevelComponent();
    const auto onScreen = window->getLocalArea (&component, area) * scale;

    if (! isWhole (area.getX()) || ! isWhole (area.getY()) || ! isWhole (onScreen.getX())
        || ! isWhole (onScreen.getY()) || ! isWhole (onScreen.getWidth()) || ! isWhole (onScreen.getHeight()))
    {
        reset();
        drawImageStretched (g, source, area);
        return;
    }

    if (! isFor (source, area, scale))
        makeCopy (source, area, scale);

    drawPixelSizedImage (g, copy, area.getPosition().toInt(), scale, 1.0f);
}
