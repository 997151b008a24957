/*
 * Derives the cap's bounds from the stored value and the component's height, and paints the
 * picture into them.
 */
#include "editor/RoomSlider.h"

#include "editor/ImageDrawing.h"
#include "editor/WindowLayout.h"

namespace
{
constexpr float capX = WindowLayout::faderCapInset;
constexpr float capMargin = WindowLayout::faderCapMargin;
} // namespace

RoomSlider::RoomSlider() = default;

RoomSlider::~RoomSlider() = default;

juce::Rectangle<float> RoomSlider::getCapBounds() const
{
    // Double-resolution artwork, drawn at half its pixel size.
    const auto w = (float) thumbImage.getWidth() / 2.0f;
    const auto h = (float) thumbImage.getHeight() / 2.0f;
    const auto travel = (float) getHeight() - h - 2.0f * capMargin;
    // With height 200, a 40-pixel cap and a margin of 10, travel is 140 and value 0.5 gives y 80.
    return { capX, (1.0f - value) * travel + capMargin, w, h };
}

void RoomSlider::paint (juce::Graphics& g)
{
    drawImageStretched (g, thumbImage, getCapBounds());
}
