/*
 * Resizing builds a ring picture coloured by angle; painting reveals the part of it under a
 * one-pixel arc, then puts the dot at the arc's end. The arc and the dot each turn the stored
 * value into an angle with the same formula, so the two must change together. The ring doesn't
 * depend on the value, so a new value needs no new picture.
 */
#include "editor/VolumeKnob.h"

#include "editor/ImageDrawing.h"
#include "editor/ValueDot.h"
#include "editor/WindowLayout.h"

#include <cmath>

namespace
{
/** The dot rides on a circle of this radius around the centre. */
constexpr float dotCircleRadius = WindowLayout::knobRadius;

const juce::Colour ringStartColour (0x80ffffff);
const juce::Colour ringEndColour (0xffffffff);

/** The ring's seam lies at the lower right, a quarter turn past the
    lowest value's angle. */
float getRingPosition (int x, int y, int width, int height)
{
    // With y pointing down, atan2 grows clockwise from the right. Taking off a quarter of pi moves
    // zero to the lower right: a pixel straight left has angle pi, leaving 3/4 pi, or position
    // 0.375. One straight right goes negative and wraps to 0.875.
    const auto a = std::atan2 ((float) y - (float) height / 2.0f, (float) x - (float) width / 2.0f);
    auto t = (float) ((double) a - juce::MathConstants<double>::pi / 4.0);

    while (t < 0.0f)
        t = (float) ((double) t + juce::MathConstants<double>::twoPi);

    return juce::jlimit (0.0f, 1.0f, t / juce::MathConstants<float>::twoPi);
}
} // namespace

VolumeKnob::VolumeKnob() = default;

VolumeKnob::~VolumeKnob() = default;

juce::Rectangle<float> VolumeKnob::getKnobSquare() const
{
    const auto half = knobSize / 2.0f;
    return { (float) getWidth() / 2.0f - half, (float) getHeight() / 2.0f - half, knobSize, knobSize };
}

void VolumeKnob::resized()
{
    const auto square = getKnobSquare();
    const auto width = juce::roundToInt (square.getX() + knobSize) - juce::roundToInt (square.getX());
    const auto height = juce::roundToInt (square.getY() + knobSize) - juce::roundToInt (square.getY());

    // Only the colours and the distance between the points count here, since pixels are placed by
    // angle; the distance governs how finely the lookup table is divided.
    ringImage = createRingImage (juce::ColourGradient (ringStartColour, 0.0f, 0.0f,
                                                       ringEndColour, 0.0f, (float) height, true),
                                 width, height);
}

juce::Image VolumeKnob::createRingImage (juce::ColourGradient gradient, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};

    // The pixels start uncleared, which is fine only because the loops below write each one.
    juce::Image ring (juce::Image::ARGB, width, height, false, juce::NativeImageType());
    juce::Image::BitmapData pixels (ring, juce::Image::BitmapData::writeOnly);

    juce::HeapBlock<juce::PixelARGB> lookupTable;
    const auto numEntries = gradient.createLookupTable (juce::AffineTransform(), lookupTable);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto index = juce::roundToInt ((float) (numEntries - 1) * getRingPosition (x, y, width, height));

            // The table holds premultiplied pixels; taking one as a plain
            // colour darkens the translucent part of the ring once more,
            // which is how the ring is meant to look.
            pixels.setPixelColour (x, y, juce::Colour (lookupTable[index].getInARGBMaskOrder()));
        }
    }

    return ring;
}

void VolumeKnob::drawValueArc (juce::Graphics& g, juce::Rectangle<float> area, float angle)
{
    // Half a pixel is held back on each side so the stroke's outer edge stays inside area: 84
    // pixels wide gives a radius of 41.5.
    const auto rx = (area.getWidth() - 1.0f) / 2.0f;
    const auto ry = (area.getHeight() - 1.0f) / 2.0f;

    juce::Path arc;

    if (rx > 0.0f)
        arc.addCentredArc (area.getX() + 0.5f + rx, area.getY() + 0.5f + ry, rx, ry, 0.0f,
                           -rotationRange, angle, true);

    juce::Path stroke;
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (stroke, arc, juce::AffineTransform());

    // The clip must end with this method, or the dot painted next would be cut to the arc.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (stroke);

    drawImageStretched (g, ringImage, area);
}

juce::Point<float> VolumeKnob::getDotCentre() const
{
    // Sine and cosine of pi minus the angle measure clockwise from the top: at 0.5, b is 0 and c
    // is pi, which puts the dot 42 pixels above the centre.
    const auto b = 2.0f * rotationRange * value - rotationRange;
    const auto c = (float) (juce::MathConstants<double>::pi - (double) b);
    return { std::sin (c) * dotCircleRadius + (float) getWidth() / 2.0f,
             std::cos (c) * dotCircleRadius + (float) getHeight() / 2.0f };
}

void VolumeKnob::paint (juce::Graphics& g)
{
    // From -3/4 pi at 0 through straight up at 0.5 to 3/4 pi at 1, clockwise
    // from the top.
    const auto angle = 2.0f * rotationRange * value - rotationRange;

    if (! std::isfinite (angle))
        return;

    g.setColour (juce::Colour (0xffffffff));
    drawValueArc (g, getKnobSquare(), angle);
    ValueDot::draw (g, getDotCentre(), value);
}
