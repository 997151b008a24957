/*
 * Turns mouse input into a value from 0 to 1 and draws a thumb at the matching place. Press, drag
 * and release form one gesture: the press stores a starting position, each drag event adds the
 * movement since the previous one, and the release ends the gesture. A disabled slider ignores
 * these as well as the wheel and double-click, but hover is still reported. Painting reads only
 * the stored value and sizes, so each handler that alters the value asks for a repaint.
 */
#include "widgets/THSlider.h"

#include <cmath>

namespace
{
    // The framework cannot fit an image into a box that is empty or lies
    // nowhere (a value that is no number).
    bool isDrawableBox (juce::Rectangle<float> box)
    {
        return box.isFinite() && ! box.isEmpty();
    }

    void drawImageStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> box)
    {
        if (image.isValid() && isDrawableBox (box))
            g.drawImage (image, box, juce::RectanglePlacement::stretchToFit);
    }
}

THSlider::THSlider()
{
    value = 0.5f;
}

THSlider::~THSlider() = default;

void THSlider::setup (int index, THParameterDelegate* newDelegate, const juce::Image& thumb,
                      int newThumbWidth, int newThumbHeight, const juce::Image& track, float newTrackThickness)
{
    parameterIndex = index;
    delegate = newDelegate;
    horizontal = false;
    thumbImage = thumb;
    thumbWidth = (float) newThumbWidth;
    thumbHeight = (float) newThumbHeight;

    if (track.isValid())
    {
        hasTrack = true;
        trackImage = track;
        trackThickness = std::trunc (newTrackThickness);
    }
}

void THSlider::mouseEnter (const juce::MouseEvent&)
{
    reportHoverBegan();
    repaint();
}

void THSlider::mouseExit (const juce::MouseEvent&)
{
    reportHoverEnded();
    repaint();
}

void THSlider::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // The first drag event measures from here; without it the thumb would jump by the distance
    // from the previous gesture's last position.
    lastMousePosition = e.getMouseDownPosition();
    reportGestureBegan();
}

void THSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const auto fine = e.mods.isAltDown();

    if (horizontal)
    {
        auto distance = (float) (e.x - lastMousePosition.x);

        if (fine)
            distance = (float) (distance * 0.1);

        // At 200 pixels wide, a 10-pixel move adds 0.05, or 0.005 with Alt. The floor of 60 keeps
        // a tiny slider from racing and rules out division by zero.
        value = value + distance / (float) juce::jmax (60, getWidth());
    }
    else
    {
        auto distance = (float) (e.y - lastMousePosition.y);

        if (fine)
            distance = (float) (distance * 0.1);

        // Subtracted because y grows downwards, while moving up has to raise the value.
        value = value - distance / (float) juce::jmax (60, getHeight());
    }

    // Moving the reference on every event means that pressing or releasing Alt mid-drag affects
    // only later movement and never makes the value jump.
    lastMousePosition = { e.x, e.y };
    // Limited before it is reported. The overshoot is dropped, so turning back after running past
    // an end moves the thumb at once.
    value = limitToUnitRange (value);

    reportValueChanged();
    repaint();
}

void THSlider::mouseUp (const juce::MouseEvent&)
{
    if (isEnabled())
        reportGestureEnded();
}

void THSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (isEnabled() && resetToDefault())
        repaint();
}

void THSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled())
        return;

    stepByWheel (e, wheel);
    repaint();
}

void THSlider::paint (juce::Graphics& g)
{
    if (! thumbImage.isValid())
    {
        drawDefaultSlider (g);
        return;
    }

    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    if (horizontal)
    {
        // The thumb's left edge covers this distance, not the full width, so the thumb stays
        // inside at both ends. When the slider is no wider than its thumb, the track box is empty
        // and is skipped.
        const auto travel = width - thumbWidth;

        if (hasTrack)
            drawImageStretched (g, trackImage, { thumbWidth / 2, height / 2 - trackThickness / 2, travel, trackThickness });

        drawImageStretched (g, thumbImage, { travel * value, height / 2 - thumbHeight / 2, thumbWidth, thumbHeight });
    }
    else
    {
        const auto travel = height - thumbHeight;

        if (hasTrack)
            drawImageStretched (g, trackImage, { width / 2 - trackThickness / 2, thumbHeight / 2, trackThickness, travel });

        // Inverted so that 1 is at the top: height 120, thumb 20 and value 0.75 put the thumb's
        // top at 0.25 * 100 = 25.
        drawImageStretched (g, thumbImage, { width / 2 - thumbWidth / 2, (1 - value) * travel, thumbWidth, thumbHeight });
    }
}

void THSlider::setValue (float v)
{
    // Stored as given and not reported back from here, unlike a change made by dragging.
    value = v;
    repaint();
}

void THSlider::updateValue (int, float newValue)
{
    value = newValue;
    repaint();
}

void THSlider::drawDefaultSlider (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    juce::Rectangle<float> line, thumb;

    if (horizontal)
    {
        line = { thumbWidth / 2, height / 2 - 1, width - thumbWidth, 2.0f };
        thumb = { (width - thumbWidth) * value, height / 2 - thumbHeight / 2, thumbWidth, thumbHeight };
    }
    else
    {
        line = { width / 2 - 1, thumbHeight / 2, 2.0f, height - thumbHeight };
        thumb = { width / 2 - thumbWidth / 2, (1 - value) * (height - thumbHeight), thumbWidth, thumbHeight };
    }

    g.setColour (colour);

    if (isDrawableBox (line))
        g.fillRect (line);

    if (isDrawableBox (thumb))
        g.fillRoundedRectangle (thumb, 3.0f);
}
