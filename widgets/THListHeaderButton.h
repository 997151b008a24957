#pragma once

#include "widgets/THButton.h"

/** A list's optional header: a button that shows the list's selected item
    (its text, its icon, or both) and, with the list as its delegate, opens
    the list when clicked.

    It keeps its own reference to the icon, so the item it came from may be
    deleted while the header lives. The look is plain: the button's default
    box (or its image), the icon at the left, the text beside it. */
class THListHeaderButton : public THButton
{
public:
    THListHeaderButton();
    ~THListHeaderButton() override;

    /** Stores the text, and repaints when the header shows text. */
    void setText (const juce::String& newText);

    /** Stores the icon (a null pointer clears it) and the size it is drawn
        at, and repaints when the header shows an icon. */
    void setIcon (const juce::Image* newIcon, int width, int height);

    void paint (juce::Graphics& g) override;

    bool showsText = true;
    bool showsIcon = true;
    juce::String text;
    juce::Image icon;
    int iconWidth = 0;
    int iconHeight = 0;
    juce::Colour textColour { 0xf0ffffff };
    juce::Font font;

    /** Space between the edges, the icon and the text. */
    static constexpr int margin = 4;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (THListHeaderButton)
};
