#pragma once

#include "widgets/THLabelStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The look of a list row: its label style (text and background colours for
    the normal, pressed and selected looks, corner radius, text inset, font
    and text justification) and an optional icon. A value type: the image and
    the font are shared framework objects, so copies are cheap. */
struct THListItemStyle
{
    THListItemStyle (THLabelStyle labelStyle, juce::Image icon, float iconWidth, float iconHeight, float iconMargin);

    juce::Image icon;          // null: no icon
    THLabelStyle labelStyle;
    int iconOnRight = 1;       // non-zero: the icon sits at the right edge
    float iconMargin;          // the icon's distance from its edge; with a left icon, part of the text inset
    float iconWidth;
    float iconHeight;

    bool hasIcon() const { return icon.isValid(); }
};

/** One row of a THList: a text, an optional icon and three looks (normal,
    pressed, selected).

    A release reports a click to the delegate (the list) only when the row saw
    the press, the release lies inside the row (its right and bottom edges
    are outside), the row is not the selected one, and the row's parent (the
    list's scrolled content) moved less than 2 pixels since the press: a drag
    that scrolls the list does not also choose a row. Owners write key,
    delegate and selected directly. */
class THListItem : public juce::Component
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void itemClicked (THListItem* item) = 0;
    };

    THListItem (juce::String text, THListItemStyle style);
    ~THListItem() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    THListItemStyle style;
    juce::String text;
    juce::String shortText;    // for the list's header; empty: the header shows text
    bool selected = false;
    bool pressed = false;
    int key = -1;              // the row's place in its list, set by THList::addItem

    /** The parent's y at the press this row saw; empty until a press and again
        after each release, so a release without a press is never a click. */
    std::optional<int> parentYAtPress;

    Delegate* delegate = nullptr;   // not owned

    /** How far the parent may move between press and release, in pixels, for
        the release still to be a click. */
    static constexpr int scrollGuard = 2;

protected:
    /** True when e lies inside the row, the right and bottom edges excluded. */
    bool isInside (const juce::MouseEvent& e) const;

    int getParentY() const;

    juce::Rectangle<float> getTextBox() const;
    juce::Rectangle<float> getIconBox() const;

private:
    juce::Colour getBackgroundColour() const;
    juce::Colour getTextColour() const;
    juce::Justification getTextJustification() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (THListItem)
};
