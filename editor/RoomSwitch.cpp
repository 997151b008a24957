/*
 * Turns a press and release in the same box into a value of 0 or 1, reported to the delegate
 * inside a gesture. mouseDown remembers the box and mouseUp compares with it, while paint picks
 * the lit box from the value. Hit testing and drawing read one table of rectangles, so they agree
 * on where the boxes lie.
 */
#include "editor/RoomSwitch.h"

#include "editor/ImageDrawing.h"
#include "editor/WindowLayout.h"

namespace
{
const juce::Rectangle<float> boxBounds[RoomSwitch::numBoxes] = { WindowLayout::smallBox, WindowLayout::largeBox };

constexpr float lowestDimming = 0.2f;
constexpr float dimmingRange = 0.3f;
} // namespace

RoomSwitch::RoomSwitch() = default;

RoomSwitch::~RoomSwitch() = default;

juce::Rectangle<float> RoomSwitch::getBoxBounds (int box) noexcept
{
    // An index outside the table gives the nearest box, so the -1 of a miss yields box 0.
    return boxBounds[juce::jlimit (0, numBoxes - 1, box)];
}

int RoomSwitch::findBoxAt (juce::Point<int> point) noexcept
{
    const auto p = point.toFloat();

    for (int box = 0; box < numBoxes; ++box)
        if (boxBounds[box].contains (p))
            return box;

    return -1;
}

bool RoomSwitch::hitTest (int x, int y)
{
    return findBoxAt ({ x, y }) != -1;
}

void RoomSwitch::setDimming (float roomMix)
{
    // A mix of 0.5 gives 0.5 * 0.3 + 0.2 = 0.35.
    const auto newDimming = limitToUnitRange (roomMix) * dimmingRange + lowestDimming;

    if (newDimming != dimming)
    {
        dimming = newDimming;
        repaint();
    }
}

void RoomSwitch::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    pressedBox = findBoxAt (e.getPosition());

    if (pressedBox != -1 && delegate != nullptr)
    {
        delegate->parameterGestureBegan (this, parameterIndex);
        gestureBegun = true;
    }
}

void RoomSwitch::mouseUp (const juce::MouseEvent& e)
{
    if (isEnabled())
    {
        const auto box = findBoxAt (e.getPosition());
        // A release off both boxes is also -1, so without the first test it would match a press
        // that hit nothing.
        const bool clicked = pressedBox != -1 && box == pressedBox;
        pressedBox = -1;

        if (clicked)
        {
            value = (float) box;

            // Reported also when the room was already selected.
            if (delegate != nullptr)
                delegate->parameterValueChanged (this, parameterIndex, value);
        }

        repaint();
    }

    // A gesture that began is always ended, even if the switch was disabled
    // while the button was held.
    if (gestureBegun)
    {
        gestureBegun = false;

        if (delegate != nullptr)
            delegate->parameterGestureEnded (this, parameterIndex);
    }
}

void RoomSwitch::paint (juce::Graphics& g)
{
    g.setOpacity (dimming);

    // The unlit boxes belong to the background.
    const auto selected = value >= 0.5f ? 1 : 0;

    drawImageStretched (g, boxImages[selected], boxBounds[selected]);
}
