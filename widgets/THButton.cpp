#include "widgets/THButton.h"

namespace
{
constexpr float pressedOpacity = 0.8f;
constexpr float disabledOpacity = 0.3f;
} // namespace

THButton::THButton() = default;

THButton::~THButton() = default;

void THButton::setup (const juce::Image& normal, float width, float height,
                      Delegate* newDelegate, const juce::Image& down)
{
    normalImage = normal;
    imageWidth = width;
    imageHeight = height;
    delegate = newDelegate;

    if (down.isValid())
        setDownImage (down);
}

void THButton::setDownImage (const juce::Image& down)
{
    downImage = down;
    useDownImage = true;
}

bool THButton::isUsable() const
{
    return isEnabled() && buttonEnabled;
}

void THButton::mouseDown (const juce::MouseEvent&)
{
    if (! isUsable())
        return;

    pressed = true;
    repaint();
}

void THButton::mouseUp (const juce::MouseEvent& e)
{
    if (! isUsable())
        return;

    pressed = false;

    // Both edges count as inside: a release on the last pixel column or row
    // of the button still clicks it.
    const bool releasedInside = e.x >= 0 && e.x <= getWidth() && e.y >= 0 && e.y <= getHeight();

    if (releasedInside)
    {
        if (delegate != nullptr)
            delegate->buttonClicked (this);

        if (onClick)
            onClick (this);
    }

    repaint();
}

void THButton::paint (juce::Graphics& g)
{
    if (normalImage.isNull())
    {
        drawDefaultButton (g);
        return;
    }

    const bool showDisabledImage = ! buttonEnabled && disabledImage.isValid();
    const bool showDownImage = pressed && useDownImage;

    auto opacity = 1.0f;

    if (pressed && ! useDownImage)
        opacity = pressedOpacity;

    if (! buttonEnabled && disabledImage.isNull())
        opacity = disabledOpacity;

    g.setOpacity (opacity);

    const auto& chosen = showDisabledImage ? disabledImage
                       : showDownImage     ? downImage
                                           : normalImage;

    const juce::Rectangle<float> box ((float) getWidth() / 2.0f - imageWidth / 2.0f,
                                      (float) getHeight() / 2.0f - imageHeight / 2.0f,
                                      imageWidth, imageHeight);
    g.drawImage (chosen, box, juce::RectanglePlacement::stretchToFit);
}

void THButton::resized()
{
}

void THButton::drawDefaultButton (juce::Graphics& g)
{
    g.setColour (juce::Colour (pressed ? 0x80222222 : 0xa0222222));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);

    g.setColour (juce::Colour (pressed ? 0xf0f0f0f0 : 0xf0ffffff));

    if (showLabel)
        g.drawText ("Button", getLocalBounds(), juce::Justification::centred, true);
}
