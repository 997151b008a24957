/*
 * Places the dot by height and value, and draws nothing when that centre is not finite.
 */
#include "editor/SpaceSlider.h"

#include "editor/ValueDot.h"

SpaceSlider::SpaceSlider() = default;

SpaceSlider::~SpaceSlider() = default;

// At height 141 the travel is 100, so value 0.25 gives y 75 + 26 = 101.
juce::Point<float> SpaceSlider::getDotCentre() const
{
    // The dot's travel leaves 26 pixels above it and 15 below.
    const auto y = (float) (getHeight() - 11 - 20 - 10) * (1.0f - value) + 5.0f + 11.0f + 10.0f;
    return { (float) getWidth() / 2.0f, y };
}

void SpaceSlider::paint (juce::Graphics& g)
{
    const auto centre = getDotCentre();

    if (centre.isFinite())
        ValueDot::draw (g, centre, value);
}
