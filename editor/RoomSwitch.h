#pragma once

#include "widgets/THBackgroundElement.h"
#include "widgets/THParameterComponent.h"

/** The control of the Room parameter: the background shows a small and a
    large box, and the switch lights the box of the selected room. A click on
    a box selects its room. The lit picture grows brighter with Room Mix.

    The switch takes the mouse only inside the two boxes; where they overlap
    the small one wins. */
class RoomSwitch : public THParameterComponent,
                   public THBackgroundElement
{
public:
    static constexpr int numBoxes = 2;

    RoomSwitch();
    ~RoomSwitch() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;

    /** The first box, 0 (small) then 1 (large), that holds the point; -1 for
        neither. */
    static int findBoxAt (juce::Point<int> point) noexcept;

    /** The box's rectangle in the switch's own pixels. */
    static juce::Rectangle<float> getBoxBounds (int box) noexcept;

    /** Sets the lit picture's opacity from the normalised Room Mix value,
        0.2 at none to 0.5 at full; repaints only when it changes. */
    void setDimming (float roomMix);

    juce::Image boxImages[numBoxes];   // 0: "lw_btn_smallbox_active.png", 1: "lw_btn_bigbox_active.png"
    int pressedBox = -1;
    float dimming = 0.2f;

private:
    /** Only a press on a box begins a gesture, and only that gesture is
        ended: the host must never see an end without its begin. */
    bool gestureBegun = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoomSwitch)
};
