/*
 * Puts a picture on a graphics context, either stretched into a float rectangle or mapped pixel by
 * pixel through a scale. The second way hands its work to drawPart, once for the whole picture or
 * once for each tile the clip touches. Both leave the context's clip and opacity as they found
 * them.
 */
#include "editor/ImageDrawing.h"

#include <cmath>

void drawImageStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area)
{
    if (! image.isValid() || ! area.isFinite() || area.isEmpty())
        return;

    juce::Graphics::ScopedSaveState state (g);
    // Rounded outward, so a fractional edge keeps its partly covered pixels.
    g.reduceClipRegion (area.getSmallestIntegerContainer());
    g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
}

namespace
{
/** A tile's side in units of g: whole screen pixels at every zoom step of
    a quarter. */
constexpr int tileSide = 32;

void drawPart (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> pixels,
               juce::Rectangle<int> area, float scale, float opacity)
{
    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (area);
    g.setOpacity (opacity);
    // Scaling comes before the move; the other way round, area's corner would be scaled too.
    g.drawImageTransformed (image.getClippedImage (pixels),
                            juce::AffineTransform::scale (1.0f / scale).translated (area.getPosition().toFloat()));
}
} // namespace

void drawPixelSizedImage (juce::Graphics& g, const juce::Image& image, juce::Point<int> topLeft, float scale,
                          float opacity)
{
    if (! image.isValid())
        return;

    const auto tilePixels = (float) tileSide * scale;
    // A 101-pixel-wide picture at scale 2 covers 50.5 units and gets 51, keeping its last column.
    const auto bounds = juce::Rectangle<float> ((float) topLeft.x, (float) topLeft.y, (float) image.getWidth() / scale,
                                                (float) image.getHeight() / scale)
                            .getSmallestIntegerContainer();

    // OpenGL keeps one texture per picture and clips on the card: tiles
    // would only upload the picture again, piece by piece, every frame.
    const bool inSoftware = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext()) != nullptr;

    // At scale 1.25 a tile is 40 pixels; at 1.1 it is 35.2, so tile edges would fall between
    // pixels and the picture goes out whole.
    if (! inSoftware || tilePixels != std::round (tilePixels))
    {
        drawPart (g, image, image.getBounds(), bounds, scale, opacity);
        return;
    }

    for (int y = bounds.getY(); y < bounds.getBottom(); y += tileSide)
        for (int x = bounds.getX(); x < bounds.getRight(); x += tileSide)
        {
            const auto area = juce::Rectangle<int> (x, y, tileSide, tileSide).getIntersection (bounds);
            if (! g.clipRegionIntersects (area))
                continue;

            const auto pixels = juce::Rectangle<float> ((float) (x - topLeft.x), (float) (y - topLeft.y),
                                                        (float) area.getWidth(), (float) area.getHeight());
            // At scale 1.5 the second tile starts 32 units in, at pixel 48. The intersection trims
            // what rounding bounds outward added past the picture's edge.
            drawPart (g, image, (pixels * scale).toNearestInt().getIntersection (image.getBounds()), area, scale, opacity);
        }
}
