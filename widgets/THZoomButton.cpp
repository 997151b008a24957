#include "widgets/THZoomButton.h"

namespace
{
const juce::Colour magnifierColour (0xffcce2f4);
const juce::Colour pressedMagnifierColour (0xffffffff);
const juce::Colour pressedSquareColour (0x40ffffff);

/** The magnifier in a box of 16 units: the lens's centre and radius, and
    where the handle ends. */
constexpr float lensCentre = 6.5f;
constexpr float lensRadius = 4.5f;
constexpr float lensStroke = 1.6f;
constexpr float handleEnd = 14.0f;
constexpr float handleStroke = 2.2f;
constexpr float boxUnits = 16.0f;
} // namespace

THZoomButton::THZoomButton() = default;

THZoomButton::~THZoomButton() = default;

void THZoomButton::drawDefaultButton (juce::Graphics& g)
{
    const auto side = juce::jmin (imageWidth > 0.0f ? imageWidth : (float) getWidth(),
                                  imageHeight > 0.0f ? imageHeight : (float) getHeight());
    const juce::Rectangle<float> box ((float) getWidth() / 2.0f - side / 2.0f,
                                      (float) getHeight() / 2.0f - side / 2.0f, side, side);

    if (pressed)
    {
        g.setColour (pressedSquareColour);
        g.fillRect (box);
    }

    const auto unit = side / boxUnits;
    const auto toBox = juce::AffineTransform::scale (unit).translated (box.getX(), box.getY());

    juce::Path lens;
    lens.addEllipse (lensCentre - lensRadius, lensCentre - lensRadius, 2.0f * lensRadius, 2.0f * lensRadius);

    // The handle starts on the lens's rim, down and to the right.
    const auto rim = lensCentre + lensRadius * juce::MathConstants<float>::sqrt2 / 2.0f;
    juce::Path handle;
    handle.startNewSubPath (rim, rim);
    handle.lineTo (handleEnd, handleEnd);

    g.setColour (pressed ? pressedMagnifierColour : magnifierColour);
    g.strokePath (lens, juce::PathStrokeType (lensStroke * unit), toBox);
    g.strokePath (handle, juce::PathStrokeType (handleStroke * unit, juce::PathStrokeType::curved,
                                                juce::PathStrokeType::rounded), toBox);
}
