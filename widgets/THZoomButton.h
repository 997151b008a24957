#pragma once

#include "widgets/THButton.h"

/** The zoom menu's button. Without its pictures it draws a plain magnifier
    in its image box, where the kit's button would draw its word "Button",
    which a 16-pixel button cuts off. With them it is an ordinary THButton. */
class THZoomButton : public THButton
{
public:
    THZoomButton();
    ~THZoomButton() override;

    void drawDefaultButton (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (THZoomButton)
};
