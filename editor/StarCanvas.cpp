#include "editor/StarCanvas.h"

#include "core/assets/AssetArchive.h"
#include "core/engine/NoteRange.h"
#include "editor/ImageDrawing.h"

#include <algorithm>
#include <cmath>

namespace
{
/** The line fades from this grey at its far end to transparent at the star. */
const juce::Colour trailColour (0xb39fa8a7);

/** Rising stars start no higher than this, however short the canvas. */
constexpr float lowestRisingStart = 20.0f;

/** A rising star covers its way plus this much, so that it reaches its tine
    a little before its rise time has passed. */
constexpr double riseOvershoot = 30.0;
constexpr double stepsPerSecond = 60.0;
constexpr float fallingSpeed = 0.9f;

/** Pixels around a star's drawing that its smoothed edges may touch. */
constexpr int paintMargin = 2;

/** A line never reaches higher than this above its tine's foot. */
constexpr float trailGap = 3.0f;

/** The lines are one pixel wide; a star's repaint covers at least that. */
constexpr float trailHalfWidth = 0.5f;

constexpr float twinkleStep = 0.5f;
constexpr float twinkleDepth = 0.125f;
constexpr float twinkleFade = 0.01f;

/** The note's place from the lowest (0) to the highest (1). */
float getNotePosition (int note)
{
    return NoteRange::positionOf (note);
}

int getStarImageIndex (juce::uint8 velocity)
{
    if (velocity <= 30)  return 0;
    if (velocity <= 60)  return 1;
    if (velocity <= 90)  return 2;
    if (velocity <= 100) return 3;
    if (velocity <= 115) return 4;
    return 5;
}

float getImageWidth (const juce::Image* image)
{
    return image != nullptr ? (float) image->getWidth() : 0.0f;
}

float getImageHeight (const juce::Image* image)
{
    return image != nullptr ? (float) image->getHeight() : 0.0f;
}

/** Pixels per step for a rising star that covers distance in riseSeconds.
    A rise time that is no positive, finite number (the functions never give
    one) makes the star arrive in one step instead of never or at an
    infinite speed. */
float getRisingSpeed (double distance, double riseSeconds)
{
    const auto speed = (float) (distance / riseSeconds / stepsPerSecond);

    if (riseSeconds > 0.0 && std::isfinite (riseSeconds) && std::isfinite (speed))
        return speed;

    return (float) distance;
}
} // namespace

float getStarTrailLength (int note)
{
    const float c = getNotePosition (note);
    return std::pow (1.0f - c, 2.0f) * 148.0f + 128.0f;
}

float getStarRiseSeconds (int note, juce::uint8 velocity)
{
    const float c = getNotePosition (note);
    const float d = (1.0f - c) * 4.0f + 0.7f;
    return d * 0.8f + (d - d * 0.8f) * (1.0f - (float) velocity / 127.0f);
}

StarCanvas::StarCanvas() = default;

StarCanvas::~StarCanvas() = default;

juce::StringArray StarCanvas::getPictureNames()
{
    juce::StringArray names;
    for (int k = 0; k < numStarImages; ++k)
        names.add ("lw_star_" + juce::String (k + 1) + ".png");
    return names;
}

void StarCanvas::loadImages (AssetArchive& archive)
{
    setInterceptsMouseClicks (false, false);

    const auto names = getPictureNames();
    for (int k = 0; k < numStarImages; ++k)
        starImages[k] = archive.loadImage (names[k].toRawUTF8());
}

float StarCanvas::getStartY (bool rising, float anchorY) const
{
    return rising ? juce::jmax ((float) getHeight(), lowestRisingStart) : anchorY;
}

void StarCanvas::addStar (int tine, juce::Point<float> position, juce::uint8 velocity, float trailLength,
                          bool rising, double riseSeconds)
{
    bool replaced = false;
    auto* slot = stars.add (tine, replaced);
    if (slot == nullptr)
        return;

    // The tine's oldest star leaves with this one.
    if (replaced)
        addToColumns (getPaintedArea (*slot));

    auto& star = *slot;
    star.image = &starImages[getStarImageIndex (velocity)];
    star.trailLength = trailLength;
    star.rising = rising;
    star.anchorY = position.y;

    // A star without a picture still has its line, which must be repainted
    // as it moves.
    const auto halfWidth = juce::jmax (getImageWidth (star.image) * 0.5f, trailHalfWidth);
    star.left = position.x - halfWidth;
    star.right = position.x + halfWidth;

    const auto startY = getStartY (rising, position.y);
    star.speed = rising ? getRisingSpeed ((double) startY - (double) star.anchorY + riseOvershoot, riseSeconds)
                        : fallingSpeed;

    star.x = position.x;
    star.y = startY;

    // A slot's gradient is made once and moved to each new star.
    if (star.trailGradient.getNumColours() == 0)
        star.trailGradient = juce::ColourGradient (trailColour, 0.0f, 0.0f,
                                                   trailColour.withAlpha ((juce::uint8) 0), 0.0f, 0.0f, false);
    star.trailGradient.point1 = { 0.0f, startY - trailLength };
    star.trailGradient.point2 = { 0.0f, startY };
}

bool StarCanvas::isDone (const Star& star) const
{
    if (star.rising)
        return star.anchorY >= star.y;

    // The star and all of its line are below the canvas.
    const auto h = getImageHeight (star.image);
    return star.y - h * 0.5f - star.trailLength > (float) getHeight() + h;
}

void StarCanvas::addToColumns (juce::Rectangle<int> area)
{
    const auto sideBySide = [] (juce::Rectangle<int> a, juce::Rectangle<int> b)
    {
        return a.getX() < b.getRight() && b.getX() < a.getRight();
    };

    // A column that grows may reach its neighbours, which then join it.
    for (;;)
    {
        const auto joined = std::find_if (changedColumns.begin(), changedColumns.end(),
                                          [&] (auto column) { return sideBySide (column, area); });
        if (joined == changedColumns.end())
            break;

        area = area.getUnion (*joined);
        changedColumns.erase (joined);
    }

    changedColumns.push_back (area);
}

juce::Rectangle<int> StarCanvas::getPaintedArea (const Star& star) const
{
    // The picture at half size on the star; the line above it, which never
    // reaches higher than just above the tine's foot.
    const auto halfWidth = juce::jmax (getImageWidth (star.image) / 4.0f, trailHalfWidth);
    const auto halfHeight = getImageHeight (star.image) / 4.0f;
    const auto lineTop = juce::jmax (star.y - star.trailLength, star.anchorY - trailGap);
    const auto top = juce::jmin (star.y - halfHeight, lineTop);
    const auto left = (float) xOffset + star.x - halfWidth;
    const auto area = juce::Rectangle<float>::leftTopRightBottom (left, top, left + 2.0f * halfWidth,
                                                                  star.y + halfHeight);
    return area.getSmallestIntegerContainer().expanded (paintMargin);
}

void StarCanvas::advanceAnimation()
{
    if (! isVisible() || stars.empty())
        return;

    // Where each star was and where it is now, gathered into one column per
    // tine: every picture drawn afterwards is clipped against each
    // rectangle of the repainted region, so a few tall ones cost far less
    // than one for every star.
    for (auto& star : stars)
    {
        const auto before = getPaintedArea (star);
        const auto v = star.rising ? -star.speed : star.speed;
        star.y += v;
        star.trailGradient.point1.y += v;
        star.trailGradient.point2.y += v;
        addToColumns (before.getUnion (getPaintedArea (star)));
    }

    // Kept within one period: the sine repeats, and a phase that grew for
    // hours would stop changing in single precision.
    twinklePhase += twinkleStep;

    if (twinklePhase >= juce::MathConstants<float>::twoPi)
        twinklePhase -= juce::MathConstants<float>::twoPi;

    for (const auto& column : changedColumns)
        repaint (column);
    changedColumns.clear();

    stars.removeIf ([this] (const Star& star) { return isDone (star); });
}

void StarCanvas::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);

    const auto alpha = twinkleAmount > 0.0f ? 1.0f - (std::sin (twinklePhase) * twinkleDepth + twinkleDepth)
                                            : 1.0f;
    twinkleAmount -= twinkleFade;

    // The line hangs between the star and its tine, never reaching higher
    // than just above the tine's foot.
    for (const auto& star : stars)
    {
        if (! g.clipRegionIntersects (getPaintedArea (star)))
            continue;

        g.setGradientFill (star.trailGradient);

        auto t = star.trailLength;
        const auto lineTop = star.y - star.trailLength;
        const auto highestTop = star.anchorY - trailGap;

        if (highestTop > lineTop)
            t = juce::jmax (star.trailLength - (highestTop - lineTop), 0.0f);

        g.fillRect (juce::Rectangle<float> ((float) xOffset + star.x - trailHalfWidth, star.y - t, 1.0f, t));
    }

    g.setOpacity (alpha);

    for (const auto& star : stars)
    {
        if (star.image == nullptr || ! star.image->isValid() || ! g.clipRegionIntersects (getPaintedArea (star)))
            continue;

        // Double-resolution artwork, drawn at half size centred on the star.
        // Rising stars each climb at their own speed, so copies of them
        // would rarely be met again.
        const auto w = (float) star.image->getWidth();
        const auto h = (float) star.image->getHeight();
        const juce::Rectangle<float> area ((float) xOffset + star.x - w / 4.0f, star.y - h / 4.0f, w / 2.0f, h / 2.0f);

        if (star.rising)
            drawImageStretched (g, *star.image, area);
        else
            fallingStarSprites.draw (g, *star.image, area, alpha);
    }
}
