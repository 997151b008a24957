#include "widgets/THBackgroundElement.h"

#include "widgets/THDynamicImage.h"

THBackgroundElement::THBackgroundElement() = default;
THBackgroundElement::~THBackgroundElement() = default;

void THBackgroundElement::drawElementImage (juce::Graphics& g, juce::Rectangle<float> bounds,
                                            juce::Point<float> origin) const
{
    if (! image.isValid())
        return;

    const juce::Rectangle<float> box (origin.x + bounds.getWidth() / 2 - imageWidth / 2 + imageOffsetX,
                                      origin.y + bounds.getHeight() / 2 - imageHeight / 2 + imageOffsetY,
                                      imageWidth, imageHeight);

    // The framework asserts on, and cannot place, a box that is empty or
    // lies nowhere (an offset that is no number).
    if (box.isEmpty() || ! box.isFinite())
        return;

    g.drawImage (image, box, juce::RectanglePlacement::stretchToFit);
}

void THBackgroundElement::drawElementLabel (juce::Graphics& g, juce::Rectangle<float> bounds,
                                            juce::Point<float> origin) const
{
    if (label.isEmpty())
        return;

    const auto box = getLabelBounds (bounds, origin);

    if (! box.isFinite())
        return;

    g.setFont (labelStyle.font);
    g.setColour (labelStyle.textColour);
    g.drawText (label, box, THPlacement::getLabelJustification (labelStyle.position), true);
}

void THBackgroundElement::reservedElementHook() {}

void THBackgroundElement::renderInto (juce::Component& owner, float x, float y, THDynamicImage& target) const
{
    juce::Graphics g (target.image);

    const auto ownerBounds = owner.getBounds();
    const juce::Rectangle<float> bounds ((float) (ownerBounds.getX() * 2), (float) (ownerBounds.getY() * 2),
                                         (float) (ownerBounds.getWidth() * 2), (float) (ownerBounds.getHeight() * 2));
    const juce::Point<float> origin (x, y);

    drawElementImage (g, bounds, origin);
    drawElementLabel (g, bounds, origin);
}

juce::Rectangle<float> THBackgroundElement::getLabelBounds (juce::Rectangle<float> bounds,
                                                           juce::Point<float> origin) const
{
    if (label.isEmpty())
        return {};

    const auto w = labelStyle.font.getStringWidthFloat (label);
    const auto h = labelStyle.fontHeight + 5;
    const auto ox = origin.x, oy = origin.y;
    const auto bw = bounds.getWidth(), bh = bounds.getHeight();

    float x = 0.0f, y = 0.0f;

    switch (labelStyle.position)
    {
        case THPlacement::above:       x = ox + bw / 2 - w / 2;  y = oy - h;               break;
        case THPlacement::right:       x = ox + bw;              y = oy + bh / 2 - h / 2;  break;
        case THPlacement::below:       x = ox + bw / 2 - w / 2;  y = oy + bh;              break;
        case THPlacement::left:        x = ox - w;               y = oy + bh / 2 - h / 2;  break;
        case THPlacement::aboveLeft:   x = ox;                   y = oy - h;               break;
        case THPlacement::aboveRight:  x = ox + bw - w;          y = oy - h;               break;
        case THPlacement::belowLeft:   x = ox;                   y = oy + bh;              break;
        case THPlacement::belowRight:  x = ox + bw - w;          y = oy + bh;              break;
        case THPlacement::centred:     x = ox + bw / 2 - w / 2;  y = oy + bh / 2 - h / 2;  break;
        default:                       break;
    }

    return { x + labelStyle.offsetX, y + labelStyle.offsetY, w, h };
}

void THBackgroundElement::setImageAndLabel (const juce::Image& newImage, const juce::String& newLabel,
                                            const THLabelStyle& newStyle)
{
    setImage (newImage);
    label = newLabel;
    labelStyle = newStyle;
}

void THBackgroundElement::setImage (const juce::Image& newImage)
{
    image = newImage;
    imageWidth = (float) image.getWidth();
    imageHeight = (float) image.getHeight();
}
