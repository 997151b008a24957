/*
 * Runs a painter once into an off-screen image at the screen's scale, then draws that image for as
 * long as area and scale stay the same. The overload taking a picture wraps the stretch as a
 * painter, and draws directly when the other overload returns false.
 */
#include "editor/PixelSizedImage.h"

#include "editor/ImageDrawing.h"

#include <cmath>

namespace
{
// std::round returns an infinity unchanged, so the finite test is what keeps infinite values from
// counting as whole.
bool isWhole (float value)
{
    return std::isfinite (value) && value == std::round (value);
}

bool liesOnWholePixels (juce::Rectangle<float> area)
{
    return isWhole (area.getX()) && isWhole (area.getY()) && isWhole (area.getWidth()) && isWhole (area.getHeight());
}
} // namespace

void PixelSizedImage::reset()
{
    copy = {};
    copiedSource = {};
}

// The painter takes no part in the match, so a change in what it draws shows only after reset().
bool PixelSizedImage::isFor (juce::Rectangle<float> area, float scale) const
{
    return copy.isValid() && copiedArea == area && copiedScale == scale;
}

void PixelSizedImage::makeCopy (juce::Rectangle<float> area, float scale, const Painter& painter, bool opaque)
{
    // Blending onto an opaque picture is the same arithmetic whether it
    // keeps an alpha channel or not.
    copy = juce::Image (opaque ? juce::Image::RGB : juce::Image::ARGB, (int) (area.getWidth() * scale),
                        (int) (area.getHeight() * scale), true, juce::SoftwareImageType());
    {
        // The same drawing as on screen, less a shift by whole pixels.
        juce::Graphics g (copy);
        // The shift applies before the scale: at scale 2, point (15, 20) of an area at (10, 20)
        // lands on pixel (10, 0).
        g.addTransform (juce::AffineTransform::translation (-area.getX(), -area.getY()).scaled (scale));
        painter (g);
    }

    copiedArea = area;
    copiedScale = scale;
}

bool PixelSizedImage::draw (juce::Graphics& g, const juce::Component& component, juce::Rectangle<float> area,
                            const Painter& painter, bool opaque)
{
    if (! area.isFinite() || area.isEmpty())
        return true;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto* window = component.getTopLevelComponent();

    // At scale 1.5 a window x of 3 becomes 4.5, so no copy is used.
    if (! liesOnWholePixels (area) || ! liesOnWholePixels (window->getLocalArea (&component, area) * scale))
    {
        reset();
        return false;
    }

    if (! isFor (area, scale))
        makeCopy (area, scale, painter, opaque);

    drawPixelSizedImage (g, copy, area.getPosition().toInt(), scale, 1.0f);
    return true;
}

void PixelSizedImage::draw (juce::Graphics& g, const juce::Component& component, const juce::Image& source,
                            juce::Rectangle<float> area)
{
    if (! source.isValid())
        return;

    if (copiedSource != source)
        reset();

    // Stored after the check above, because reset() clears it too.
    copiedSource = source;
    const auto stretch = [&] (juce::Graphics& target) { drawImageStretched (target, source, area); };

    if (! draw (g, component, area, stretch))
        drawImageStretched (g, source, area);
}
