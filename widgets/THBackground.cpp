#include "widgets/THBackground.h"

#include "widgets/THBackgroundElement.h"
#include "widgets/THBackgroundLayer.h"

#include <cmath>

namespace
{
    // Far beyond any window; it keeps the size's conversion to int defined
    // and the allocation sane.
    constexpr float maxRenderedSide = 32768.0f;

    bool isRenderableSide (float doubledSide)
    {
        return std::isfinite (doubledSide) && doubledSide >= 1.0f && doubledSide <= maxRenderedSide;
    }
}

THBackground::THBackground() = default;

THBackground::~THBackground()
{
    renderedImage = nullptr;
}

void THBackground::render (juce::Component& owner, float width, float height)
{
    renderedImage = nullptr;
    dynamicImage.reset();

    const auto doubledWidth = 2.0f * width;
    const auto doubledHeight = 2.0f * height;

    // The framework has no empty images: an owner below half a pixel gets
    // none, and paints nothing of it until a render at a real size.
    if (! isRenderableSide (doubledWidth) || ! isRenderableSide (doubledHeight))
        return;

    dynamicImage = std::make_unique<THDynamicImage> ((int) doubledWidth, (int) doubledHeight);

    {
        juce::Graphics g (dynamicImage->image);

        g.setColour (fillColour);
        g.fillAll();

        if (sourceImage.isValid())
            g.drawImage (sourceImage, { 0.0f, 0.0f, doubledWidth, doubledHeight },
                         juce::RectanglePlacement::stretchToFit);

        if (delegate != nullptr)
        {
            g.saveState();
            g.addTransform (juce::AffineTransform::scale (2.0f));
            delegate->paintBackground (g, width, height);
            g.restoreState();
        }
    }

    renderChildren (owner.getChildren(), *dynamicImage, 0, 0);

    dynamicImage->renewPixelView();
    renderedImage = &dynamicImage->image;
}

void THBackground::paint (juce::Graphics& g, float width, float height) const
{
    const auto& picture = dynamicImage != nullptr ? *renderedImage : fallbackImage;
    const juce::Rectangle<float> area (0.0f, 0.0f, width, height);

    if (picture.isValid() && ! area.isEmpty() && area.isFinite())
        g.drawImage (picture, area, juce::RectanglePlacement::stretchToFit);
}

void THBackground::renderChildren (const juce::Array<juce::Component*>& children,
                                   THDynamicImage& target, int offsetX, int offsetY)
{
    // Elements may not change the list while they draw, but a copy costs
    // little and keeps the walk safe if one ever does.
    const auto list = children;

    for (auto* child : list)
    {
        const auto x = child->getX() + offsetX;
        const auto y = child->getY() + offsetY;

        if (auto* element = dynamic_cast<THBackgroundElement*> (child); element != nullptr && child->isVisible())
            element->renderInto (*child, (float) (2 * x), (float) (2 * y), target);

        if (child->isVisible() && dynamic_cast<THBackgroundLayer*> (child) == nullptr)
            renderChildren (child->getChildren(), target, x, y);
    }
}
