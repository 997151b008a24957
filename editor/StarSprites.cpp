#include "editor/StarSprites.h"

#include "editor/ImageDrawing.h"

#include <cmath>

namespace
{
/** Places within a pixel closer than this share a copy: the renderer
    resamples the double-resolution picture in steps of 1/256 of its pixels,
    half as many of the screen's. */
constexpr float stepsPerPixel = 512.0f;

/** Copies kept at most; past this they are all made afresh. */
constexpr size_t maxSprites = 1024;
} // namespace

const juce::Image& StarSprites::getSprite (const juce::Image& picture, juce::Rectangle<float> withinPixel)
{
    const Key key { picture.getPixelData(), (int) (withinPixel.getX() * stepsPerPixel),
                    (int) (withinPixel.getY() * stepsPerPixel) };

    if (const auto found = sprites.find (key); found != sprites.end())
        return found->second;

    if (sprites.size() >= maxSprites)
        sprites.clear();

    const auto bounds = withinPixel.getSmallestIntegerContainer();
    juce::Image sprite (juce::Image::ARGB, juce::jmax (1, bounds.getRight()), juce::jmax (1, bounds.getBottom()), true,
                        juce::SoftwareImageType());
    {
        juce::Graphics g (sprite);
        drawImageStretched (g, picture, withinPixel);
    }

    // The picture stays alive in the key's image, which the canvas owns.
    return sprites.emplace (key, sprite).first->second;
}

void StarSprites::draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<float> area, float opacity)
{
    if (! picture.isValid() || ! area.isFinite() || area.isEmpty())
        return;

    if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOpacity (opacity);
        drawImageStretched (g, picture, area);
        return;
    }

    const auto x = std::floor (area.getX());
    const auto y = std::floor (area.getY());
    drawPixelSizedImage (g, getSprite (picture, area.translated (-x, -y)), { (int) x, (int) y }, 1.0f, opacity);
}
