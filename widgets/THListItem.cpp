/*
 * Tracks a press on a list row, decides at the release whether it was a click, and draws the row
 * from its flags. A press records the parent's y; the release compares it with the parent's y at
 * that moment and passes the row to the delegate when the other conditions hold too. Painting
 * picks the colours from the selected, pressed and enabled states, and the two box methods split
 * the row's width between text and icon.
 */
#include "widgets/THListItem.h"

#include <cstdlib>

THListItemStyle::THListItemStyle (THLabelStyle style, juce::Image image, float width, float height, float margin)
    : icon (std::move (image)),
      labelStyle (std::move (style)),
      iconMargin (margin),
      iconWidth (width),
      iconHeight (height)
{
}

THListItem::THListItem (juce::String itemText, THListItemStyle itemStyle)
    : style (std::move (itemStyle)),
      text (std::move (itemText))
{
}

THListItem::~THListItem() = default;

int THListItem::getParentY() const
{
    const auto* parent = getParentComponent();
    return parent != nullptr ? parent->getY() : 0;
}

bool THListItem::isInside (const juce::MouseEvent& e) const
{
    return e.x >= 0 && e.x < getWidth() && e.y >= 0 && e.y < getHeight();
}

void THListItem::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    parentYAtPress = getParentY();
    pressed = true;
    repaint();
}

void THListItem::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    pressed = false;

    const auto pressYOfParent = parentYAtPress;
    // Cleared before the delegate runs, so a later release cannot reuse this press.
    parentYAtPress.reset();

    // With the parent at -10 at the press, -11 at the release can still be a click, while -12 is 2
    // pixels away and is not.
    const bool parentStayedPut = pressYOfParent.has_value()
                              && std::abs (getParentY() - *pressYOfParent) < scrollGuard;

    // Choosing the chosen row again is no click.
    if (isInside (e) && ! selected && parentStayedPut && delegate != nullptr)
        delegate->itemClicked (this);

    // The row is used again after itemClicked returns, so the delegate must not delete it there.
    repaint();
}

juce::Colour THListItem::getBackgroundColour() const
{
    const auto& label = style.labelStyle;

    if (selected)
        return label.selectedBackgroundColour;

    return pressed ? label.pressedBackgroundColour : label.backgroundColour;
}

juce::Colour THListItem::getTextColour() const
{
    const auto& label = style.labelStyle;

    if (selected)
        return label.selectedTextColour;

    if (pressed)
        return label.pressedTextColour;

    // 0x66 is 102 of 255, so the text of a disabled row is drawn at 40 percent alpha, whatever
    // alpha the style's colour had.
    return isEnabled() ? label.textColour : label.textColour.withAlpha ((juce::uint8) 0x66);
}

juce::Justification THListItem::getTextJustification() const
{
    switch (style.labelStyle.position)
    {
        case 1:  return juce::Justification::centredRight;
        case 3:  return juce::Justification::centredLeft;
        default: return juce::Justification::centred;
    }
}

juce::Rectangle<float> THListItem::getTextBox() const
{
    const auto width = (float) getWidth();
    const auto inset = style.labelStyle.offsetX;

    if (! style.hasIcon())
        return { inset, 0.0f, width - inset, (float) getHeight() };

    // Width 100, inset 8, icon 16 and margin 4 reserve 20: a left icon puts the text at 28 to 100,
    // a right one at 8 to 80, where the icon starts.
    const auto iconSpace = style.iconWidth + style.iconMargin;
    const auto x = style.iconOnRight == 0 ? inset + iconSpace : inset;
    return { x, 0.0f, width - iconSpace - inset, (float) getHeight() };
}

juce::Rectangle<float> THListItem::getIconBox() const
{
    const auto x = style.iconOnRight != 0 ? (float) getWidth() - style.iconMargin - style.iconWidth
                                          : style.iconMargin;
    const auto y = (float) getHeight() / 2.0f - style.iconHeight / 2.0f;
    return { x, y, style.iconWidth, style.iconHeight };
}

void THListItem::paint (juce::Graphics& g)
{
    g.setColour (getBackgroundColour());
    g.fillRoundedRectangle (getLocalBounds().toFloat(), style.labelStyle.cornerRadius);

    if (text.isNotEmpty())
    {
        g.setColour (getTextColour());
        g.setFont (style.labelStyle.font);
        g.drawText (text, getTextBox(), getTextJustification(), true);
    }

    if (style.hasIcon())
        g.drawImage (style.icon, getIconBox(), juce::RectanglePlacement::stretchToFit);
}
