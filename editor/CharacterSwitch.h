#pragma once

#include "widgets/THImageKnob.h"

class AssetArchive;

/** The control of the Character parameter: a column of four positions,
    Eternal at the bottom up to Modern at the top, one picture each. A click
    on the right-hand part selects the row under it; a vertical drag slides
    through the positions like the knob it derives from, leaving the value
    between positions until the next refresh. The picture always shows the
    nearest position.

    While the button is held the parameter's refresh is skipped, so a host
    change shows only after release. */
class CharacterSwitch : public THImageKnob
{
public:
    static constexpr int characterParameterIndex = 3;

    CharacterSwitch();
    ~CharacterSwitch() override;

    /** Binds the switch to the Character parameter and loads its pictures. */
    void setup (AssetArchive& archive, THParameterDelegate* newDelegate);

    /** The names of the switch's position pictures, Eternal first. */
    static juce::StringArray getPictureNames();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    /** The value snapped to the nearest position: 0, 1/3, 2/3 or 1. */
    float getValue() const override;

    /** Does nothing while the button is held. */
    bool refreshFromDelegate (bool notify) override;

    /** The position shown for the value, 0 (Eternal) to 3 (Modern). */
    int getPosition() const noexcept;

    int positionCount = 4;
    bool pressed = false;
    bool dragged = false;
    juce::Image positionImages[4];

private:
    /** The row under the point, 0 at the bottom, or -1 for none. */
    int getRowAt (juce::Point<int> position) const noexcept;
    void selectRow (int row);
    void reportSnappedValue();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CharacterSwitch)
};
