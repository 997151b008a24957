/*
 * Paints a list's header in layers: the button's own look, then the icon, then the text in the
 * width left over. The setters store what to show and request a repaint only when that part is
 * switched on.
 */
#include "widgets/THListHeaderButton.h"

THListHeaderButton::THListHeaderButton()
{
    // The header writes its own text; the box's placeholder word would
    // stand in its way.
    showLabel = false;
}

THListHeaderButton::~THListHeaderButton() = default;

void THListHeaderButton::setText (const juce::String& newText)
{
    text = newText;

    if (showsText)
        repaint();
}

void THListHeaderButton::setIcon (const juce::Image* newIcon, int width, int height)
{
    icon = newIcon != nullptr ? *newIcon : juce::Image();
    iconWidth = width;
    iconHeight = height;

    if (showsIcon)
        repaint();
}

void THListHeaderButton::paint (juce::Graphics& g)
{
    THButton::paint (g);

    // The icon is drawn at the context's current opacity, so whatever THButton::paint left is
    // reset first.
    g.setOpacity (1.0f);
    auto area = getLocalBounds().reduced (margin, 0);

    if (showsIcon && icon.isValid() && iconWidth > 0 && iconHeight > 0)
    {
        const auto iconBox = area.removeFromLeft (iconWidth)
                                 .withSizeKeepingCentre (iconWidth, iconHeight);
        g.drawImage (icon, iconBox.toFloat(), juce::RectanglePlacement::stretchToFit);
        // A 16-pixel-wide icon puts the text at 4 + 16 + 4 = 24.
        area.removeFromLeft (margin);
    }

    if (showsText && text.isNotEmpty())
    {
        g.setColour (textColour);
        g.setFont (font);
        g.drawText (text, area, juce::Justification::centredLeft, true);
    }
}
