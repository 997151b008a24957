/*
 * Places a text box beside a target component and fades it in and out. Showing first finds a
 * container and the target's position in it, then computes the corner of the box in that
 * container's coordinates, and finally starts the timer. From then on each tick moves the fade
 * level according to the shown flag and turns it into the component's alpha. The level outlives a
 * single showing, so a tooltip shown again while fading out carries on from its current opacity.
 */
#include "widgets/THTooltip.h"

#include "widgets/THPlacement.h"
#include "widgets/THTooltipParent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
/** Truncates toward zero; a value that is no number, or beyond what an int
    holds, gives the nearest an int can say instead of undefined behaviour. */
int truncateToInt (double v)
{
    // Tested first because clamping lets a NaN through, and converting that to int is undefined.
    if (std::isnan (v))
        return 0;

    constexpr auto lowest = (double) std::numeric_limits<int>::min();
    constexpr auto highest = (double) std::numeric_limits<int>::max();
    return (int) std::clamp (v, lowest, highest);
}
} // namespace

THTooltip::THTooltip()
{
    setInterceptsMouseClicks (false, false);
    setAlpha (0.0f);
}

THTooltip::~THTooltip()
{
    stopTimer();
}

juce::Component* THTooltip::findContainer (juce::Component& target, juce::Point<int>& targetPosition)
{
    auto* topLevel = target.getTopLevelComponent();
    // Walks up one parent at a time, adding each position passed. With a top level holding A, A
    // holding B at (5, 5) and B holding the target at (3, 4), and no marked parent, the result is
    // A and (8, 9).
    auto* c = &target;
    targetPosition = {};

    for (;;)
    {
        auto* p = c->getParentComponent();

        if (dynamic_cast<THTooltipParent*> (p) != nullptr)
        {
            // Here the container is the parent, so the position of c within it still counts.
            targetPosition += c->getPosition();
            return p;
        }

        // The container is c itself here, so its own place in the top level
        // is not part of the target's position inside it.
        if (p == nullptr || p == topLevel)
            return c;

        targetPosition += c->getPosition();
        c = p;
    }
}

juce::Point<int> THTooltip::placeBox (float centreX, float centreY, int targetWidth, int targetHeight,
                                      int width, int height, int placement, float gap)
{
    const float hw = (float) targetWidth * 0.5f;
    const float hh = (float) targetHeight * 0.5f;
    const double w = width;
    const double h = height;

    // The gap is added or taken in float, the rest in double.
    const double leftOf = (double) (centreX - gap) - hw - w;
    const double rightOf = (double) (centreX + gap) + hw;
    const double centredX = (double) centreX - w / 2.0;
    const double over = (double) (centreY - gap) - hh - h;
    const double under = (double) (centreY + gap) + hh;
    const double centredY = (double) centreY - h / 2.0;

    // Example: a 40 by 20 target centred on (100, 50), a 60 by 30 box and a gap of 4. Below gives
    // x = 100 - 30 = 70 and y = 54 + 10 = 64; right gives x = 104 + 20 = 124 and y = 50 - 15 = 35.
    double x = centredX;
    double y = centredY;

    switch (placement)
    {
        case THPlacement::above:      x = centredX; y = over;     break;
        case THPlacement::right:      x = rightOf;  y = centredY; break;
        case THPlacement::below:      x = centredX; y = under;    break;
        case THPlacement::left:       x = leftOf;   y = centredY; break;
        case THPlacement::aboveLeft:  x = leftOf;   y = over;     break;
        case THPlacement::aboveRight: x = rightOf;  y = over;     break;
        case THPlacement::belowLeft:  x = leftOf;   y = under;    break;
        case THPlacement::belowRight: x = rightOf;  y = under;    break;
        // An unknown code keeps the starting values, which centre the box over the target.
        default: break;
    }

    return { truncateToInt (x), truncateToInt (y) };
}

void THTooltip::showFor (juce::Component* target, int width, int height, int placement,
                         float gap, juce::Point<float> offset, int newJustification)
{
    justification = newJustification;
    shown = true;
    // Because the old text goes here, setText has to be called after showFor, not before.
    text.clear();

    if (target != nullptr)
    {
        if (auto* oldParent = getParentComponent())
            oldParent->removeChildComponent (this);

        juce::Point<int> targetPosition;
        auto* container = findContainer (*target, targetPosition);
        container->addAndMakeVisible (this);

        // The offset shifts the centre before placement, so it moves the box equally for every
        // placement code.
        const auto centreX = (float) ((double) targetPosition.x + (double) target->getWidth() * 0.5 + (double) offset.x);
        const auto centreY = (float) ((double) targetPosition.y + (double) target->getHeight() * 0.5 + (double) offset.y);
        const auto topLeft = placeBox (centreX, centreY, target->getWidth(), target->getHeight(),
                                       width, height, placement, gap);
        setBounds (topLeft.x, topLeft.y, width, height);
    }

    startTimer (tickMilliseconds);
}

void THTooltip::setText (juce::String newText)
{
    text = std::move (newText);
    repaint();
}

void THTooltip::timerCallback()
{
    if (shown)
    {
        // With the default step, full opacity takes about ten ticks and the level then climbs five
        // more to 1.5. After hiding, those five ticks pass at full opacity before the fade becomes
        // visible. The timer keeps running while the tooltip is shown, which is how it notices
        // that shown was cleared.
        fadeLevel = std::min (fadeLevel + fadeStep, maxFadeLevel);
    }
    else
    {
        // Shown and hidden again before any tick: nothing to fade, so the
        // timer has no more work either.
        if (fadeLevel == 0.0f)
        {
            stopTimer();
            return;
        }

        fadeLevel = std::max (fadeLevel - fadeStep, 0.0f);
    }

    setAlpha (std::min (fadeLevel, 1.0f));

    // The exact comparison works because the lower limit above yields precisely 0 instead of a
    // small rounding remainder.
    if (fadeLevel == 0.0f)
        stopTimer();
}

void THTooltip::paint (juce::Graphics& g)
{
    drawBackground (g);
    drawText (g);
}

void THTooltip::drawBackground (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto b = borderWidth;

    if (cornerRadius > 0.0f)
    {
        g.setColour (outlineColour);
        // The outline is a filled shape that the smaller background then covers, leaving a rim
        // borderWidth wide. A translucent background lets the outline colour show through the
        // interior too.
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, (float) ((double) b * 0.5 + (double) cornerRadius));
        g.setColour (backgroundColour);
        // The limits at 0 keep the size from going negative when the box is thinner than two
        // borders.
        g.fillRoundedRectangle (b, b, std::max (0.0f, w - 2.0f * b), std::max (0.0f, h - 2.0f * b), cornerRadius);
        return;
    }

    g.fillAll (backgroundColour);
    g.setColour (outlineColour);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 1.0f);
}

void THTooltip::drawText (juce::Graphics& g)
{
    g.setColour (textColour);
    g.setFont (font);
    // The last argument shortens text that does not fit with an ellipsis.
    g.drawText (text, getLocalBounds(), juce::Justification (justification), true);
}
