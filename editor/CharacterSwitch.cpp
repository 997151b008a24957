#include "editor/CharacterSwitch.h"

#include "core/assets/AssetArchive.h"
#include "editor/ImageDrawing.h"
#include "editor/WindowLayout.h"

#include <cmath>

namespace
{
const char* const positionNames[] = { "eternal", "antique", "vintage", "modern" };

/** Drags this far (rounded) from the press are no longer clicks. */
constexpr int clickTolerance = 3;

/** Presses left of this x select no row: only the right-hand part is the
    switch's column of positions. */
constexpr int firstSelectingX = (int) WindowLayout::characterClickLeft;

constexpr float switchSensitivity = 0.85f;
} // namespace

CharacterSwitch::CharacterSwitch()
{
    sensitivity = switchSensitivity;
    knobImage = {};
}

CharacterSwitch::~CharacterSwitch() = default;

void CharacterSwitch::setup (AssetArchive& archive, THParameterDelegate* newDelegate)
{
    parameterIndex = characterParameterIndex;
    delegate = newDelegate;
    knobImage = {};

    const auto names = getPictureNames();
    for (int k = 0; k < names.size(); ++k)
        positionImages[k] = archive.loadImage (names[k].toRawUTF8());
}

juce::StringArray CharacterSwitch::getPictureNames()
{
    juce::StringArray names;
    for (const auto* position : positionNames)
        names.add (juce::String ("lw_btn_character_") + position + ".png");
    return names;
}

float CharacterSwitch::getValue() const
{
    const auto steps = (float) (positionCount - 1);
    return juce::jlimit (0.0f, 1.0f, std::round (steps * limitToUnitRange (value)) / steps);
}

int CharacterSwitch::getPosition() const noexcept
{
    return juce::jlimit (0, positionCount - 1, (int) std::round (3.0f * limitToUnitRange (value)));
}

bool CharacterSwitch::refreshFromDelegate (bool notify)
{
    if (pressed)
        return false;

    return THImageKnob::refreshFromDelegate (notify);
}

void CharacterSwitch::mouseDown (const juce::MouseEvent& e)
{
    pressed = true;
    dragged = false;

    if (! isEnabled())
        return;

    lastMousePosition = e.mouseDownPosition.roundToInt();
    reportGestureBegan();
}

void CharacterSwitch::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragged)
    {
        const auto offset = e.position - e.mouseDownPosition;
        dragged = juce::roundToInt (std::hypot (offset.x, offset.y)) > clickTolerance;
    }

    if (! isEnabled())
        return;

    // The drag moves the value freely, as the knob does, also before the
    // press counts as a drag.
    auto change = (float) (e.y - lastMousePosition.y) * sensitivity;

    if (e.mods.isAltDown())
        change = (float) (change * 0.1);

    value = limitToUnitRange (value - change / (float) juce::jmax (60, getHeight()));
    lastMousePosition = e.getPosition();
    reportValueChanged();
    repaint();
}

int CharacterSwitch::getRowAt (juce::Point<int> position) const noexcept
{
    if (position.x < firstSelectingX)
        return -1;

    // Rows are bands of a quarter of the height, counted from the bottom. A
    // switch lower than four pixels has no bands at all.
    const auto bandHeight = getHeight() / 4;

    if (bandHeight <= 0)
        return -1;

    const auto row = (getHeight() - position.y) / bandHeight;
    return row < 0 ? -1 : juce::jmin (row, positionCount - 1);
}

void CharacterSwitch::selectRow (int row)
{
    const auto v = limitToUnitRange ((float) row / (float) (positionCount - 1));

    if (v != value)
    {
        value = v;
        repaint();
    }

    reportSnappedValue();
}

void CharacterSwitch::reportSnappedValue()
{
    if (delegate != nullptr)
        delegate->parameterValueChanged (this, parameterIndex, getValue());
}

void CharacterSwitch::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;

    // A disabled switch keeps its press state but changes nothing.
    if (! isEnabled())
        return;

    if (! dragged)
    {
        const auto row = getRowAt (e.mouseDownPosition.roundToInt());

        if (row >= 0)
            selectRow (row);
    }

    reportGestureEnded();
}

void CharacterSwitch::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One position per wheel event: a fraction of a position would be
    // snapped back by the next refresh from the parameter.
    if (! isEnabled() || wheel.deltaY == 0.0f)
        return;

    const auto step = wheel.deltaY > 0.0f ? 1 : -1;
    const auto position = juce::jlimit (0, positionCount - 1, getPosition() + step);
    value = (float) position / (float) (positionCount - 1);
    reportValueChanged();
    repaint();
}

void CharacterSwitch::paint (juce::Graphics& g)
{
    drawImageStretched (g, positionImages[getPosition()], getLocalBounds().toFloat());
}
