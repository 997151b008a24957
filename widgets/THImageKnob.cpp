#include "widgets/THImageKnob.h"

#include <cmath>

THImageKnob::THImageKnob() = default;
THImageKnob::~THImageKnob() = default;

void THImageKnob::mouseEnter (const juce::MouseEvent&)
{
    reportHoverBegan();
    repaint();
}

void THImageKnob::mouseExit (const juce::MouseEvent&)
{
    reportHoverEnded();
    repaint();
}

void THImageKnob::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    lastMousePosition = e.getMouseDownPosition();
    reportGestureBegan();
}

void THImageKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // Each step is relative to the previous event, so the value follows the
    // pointer back at once after it was held at a limit.
    auto distance = (float) (e.y - lastMousePosition.y) * sensitivity;

    if (e.mods.isAltDown())
        distance = (float) (distance * 0.1);

    lastMousePosition = { e.x, e.y };
    value = limitToUnitRange (value - distance / (float) juce::jmax (60, getHeight()));

    reportValueChanged();
    repaint();
}

void THImageKnob::mouseUp (const juce::MouseEvent&)
{
    if (isEnabled())
        reportGestureEnded();
}

void THImageKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    if (isEnabled() && resetToDefault())
        repaint();
}

void THImageKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled())
        return;

    stepByWheel (e, wheel);
    repaint();
}

void THImageKnob::paint (juce::Graphics& g)
{
    const auto v = getValue();
    const auto angle = rotationRange * 2 * v - rotationRange;

    if (knobImage.isValid())
        drawImageRotated (g, knobImage, getLocalBounds().toFloat(), 1.0f, angle);
    else
        drawDefaultKnob (g, (float) (juce::MathConstants<double>::pi - angle));
}

void THImageKnob::resized() {}

void THImageKnob::setValue (float v, bool repaintNow)
{
    if (v == value)
        return;

    value = v;

    if (repaintNow)
        repaint();
}

void THImageKnob::setValue (float v)
{
    if (v == value)
        return;

    value = v;
    repaint();
}

void THImageKnob::updateValue (int, float newValue)
{
    if (newValue == value)
        return;

    value = newValue;
    repaint();
}

float THImageKnob::getAngleForValue (float v) const
{
    return rotationRange * 2 * v - rotationRange;
}

void THImageKnob::drawDefaultKnob (juce::Graphics& g, float a)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    g.setColour (juce::Colour (0xa0222222));
    g.fillEllipse (0.0f, 0.0f, width, height);

    // A value that is no number has no place on the dial.
    if (! std::isfinite (a))
        return;

    const auto rx = width / 2 - 5;
    const auto ry = height / 2 - 5;

    g.setColour (juce::Colour (0xfff0f0f0));
    g.fillEllipse (rx * std::sin (a) + rx + 2.5f, ry * std::cos (a) + ry + 2.5f, 5.0f, 5.0f);
}

float THImageKnob::getRotationRange() const
{
    return rotationRange;
}

void THImageKnob::setRotationRange (float newRange)
{
    rotationRange = newRange;
}

void drawImageRotated (juce::Graphics& g, const juce::Image& image,
                       juce::Rectangle<float> bounds, float opacity, float angle)
{
    if (! std::isfinite (opacity))
        return;

    g.setOpacity (opacity);

    if (! image.isValid())
        return;

    const auto scale = bounds.getWidth() / (float) image.getWidth();

    // A scale of 0 or one that is no number leaves nothing to draw, and the
    // framework cannot invert such a transform.
    if (! std::isfinite (scale) || scale == 0.0f || ! std::isfinite (angle) || ! bounds.isFinite())
        return;

    const auto transform = juce::AffineTransform::rotation (angle, (float) image.getWidth() / 2,
                                                           (float) image.getHeight() / 2)
                               .scaled (scale)
                               .translated (bounds.getX(), bounds.getY());

    g.drawImageTransformed (image, transform);
}
