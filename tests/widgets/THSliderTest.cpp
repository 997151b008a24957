/*
 * Exercises a slider that runs vertically or horizontally, through made-up drags and by painting
 * it to an image. One pixel of drag along the travel moves the value by one over the slider's
 * length, with a lower limit of 60 on that divisor. Painting uses the thumb image, with an
 * optional track beneath it, or falls back to a plain line and rounded thumb when there is no
 * thumb image. The thumb's box moves over the length left after its own size, and the track or
 * line joins the thumb's two end centres. Setup returns the slider to vertical, so a horizontal
 * one must be switched afterwards.
 */
#include "WidgetTestSupport.h"

#include "widgets/THSlider.h"

#include <gtest/gtest.h>

TEST (THSlider, StartsAtTheMiddleUnboundAndVertical)
{
    THSlider slider;

    EXPECT_EQ (slider.getValue(), 0.5f);
    EXPECT_EQ (slider.getParameterIndex(), -1);
    EXPECT_EQ (slider.delegate, nullptr);
    EXPECT_FALSE (slider.horizontal);
    EXPECT_FALSE (slider.hasTrack);
    EXPECT_EQ (slider.thumbWidth, 0.0f);
    EXPECT_EQ (slider.thumbHeight, 0.0f);
    EXPECT_EQ (slider.trackThickness, 0.0f);
    EXPECT_EQ (slider.colour, juce::Colour (0xff333333));
}

TEST (THSlider, SetupBindsAndCutsTheTrackThicknessToAWholeNumber)
{
    RecordingDelegate delegate;
    THSlider slider;
    // Set beforehand to show that setup puts it back to false.
    slider.horizontal = true;
    const auto thumb = solidImage (juce::Colours::red, 4, 4);
    const auto track = solidImage (juce::Colours::blue, 2, 2);

    // The thickness of 5.7 is cut to 5, not rounded to 6.
    slider.setup (1, &delegate, thumb, 20, 30, track, 5.7f);

    EXPECT_EQ (slider.getParameterIndex(), 1);
    EXPECT_EQ (slider.delegate, &delegate);
    EXPECT_FALSE (slider.horizontal);
    EXPECT_EQ (slider.thumbWidth, 20.0f);
    EXPECT_EQ (slider.thumbHeight, 30.0f);
    EXPECT_TRUE (slider.hasTrack);
    EXPECT_EQ (slider.trackThickness, 5.0f);

    // A later setup without a track keeps the earlier track.
    slider.setup (2, &delegate, juce::Image(), 0, 0, juce::Image(), 9.0f);
    EXPECT_TRUE (slider.hasTrack);
    EXPECT_EQ (slider.trackThickness, 5.0f);
    EXPECT_TRUE (slider.trackImage.isValid());
    // The thumb is treated differently from the track: a null image replaces the earlier one.
    EXPECT_FALSE (slider.thumbImage.isValid());
}

// Down lowers a vertical slider and right raises a horizontal one. Six pixels down at a height of
// 30 take off 6 / 60 = 0.1, giving 0.4, and Alt reduces the step to a tenth, giving 0.49.
TEST (THSlider, DragStepsAreOnePixelOverTheLargerOf60AndTheLength)
{
    struct Case { bool horizontal; int width, height; int dx, dy; bool alt; float expected; };
    const Case cases[] = {
        { false, 20, 30, 0, 6, false, 0.4f },       // divisor 60, not 30
        { false, 20, 30, 0, 6, true, 0.49f },
        { false, 20, 120, 0, -12, false, 0.6f },
        { false, 20, 120, 15, 0, false, 0.5f },     // across the travel: nothing
        { true, 200, 20, 1, 0, false, 0.505f },
        { true, 200, 20, -10, 0, true, 0.495f },
        { true, 200, 20, 0, 30, false, 0.5f },      // across the travel: nothing
        { true, 40, 20, 40, 0, false, 1.0f },       // limited
    };

    for (auto& k : cases)
    {
        THSlider slider;
        slider.setBounds (0, 0, k.width, k.height);
        // Selects both the mouse axis that counts and the side of the bounds used as the length.
        slider.horizontal = k.horizontal;
        const auto mods = k.alt ? altKey() : juce::ModifierKeys();

        // The drag step is measured from this position, so the press has to come first.
        slider.mouseDown (makeMouseEvent (slider, { 10, 10 }, mods));
        slider.mouseDrag (makeMouseEvent (slider, { 10.0f + (float) k.dx, 10.0f + (float) k.dy }, mods));

        EXPECT_NEAR (slider.value, k.expected, 1e-6) << k.horizontal << " " << k.dx << " " << k.dy << " " << k.alt;
    }
}

TEST (THSlider, SettersRepaintEvenWhenTheValueIsUnchanged)
{
    THSlider slider;
    auto& repaints = RepaintCounter::attachTo (slider);

    // The value is already 0.5, so both repaints happen without a change, unlike the knob, which
    // compares first.
    slider.setValue (0.5f);
    slider.updateValue (0, 0.5f);
    EXPECT_EQ (repaints.count, 2);

    slider.setValue (0.25f, false);   // the inherited form
    EXPECT_EQ (slider.value, 0.25f);
    EXPECT_EQ (repaints.count, 2);
}

namespace
{
    // Clear means an alpha of exactly 0, so even a faint blended edge counts as drawn.
    bool isClear (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getAlpha() == 0;
    }
}

TEST (THSlider, ThumbTravelsBetweenTheEnds)
{
    // 113 high, 20 x 20 thumb, value 0.75: the thumb's box starts at 0.25 * 93 = 23.25.
    THSlider slider;
    slider.setBounds (0, 0, 30, 113);
    // Setup leaves the value alone, and the slider can be painted without a delegate.
    slider.setup (0, nullptr, solidImage (juce::Colours::red, 10, 10), 20, 20, juce::Image(), 0.0f);
    slider.setValue (0.75f);

    const auto image = paintToImage (slider);

    EXPECT_TRUE (isClear (image, 15, 22));
    // The box covers 23.25..43.25, so row 23 is three quarters covered and row 43 one quarter. The
    // thumb is not snapped to whole pixels.
    EXPECT_NEAR (image.getPixelAt (15, 23).getAlpha(), 0.75 * 255, 2);
    EXPECT_EQ (image.getPixelAt (15, 24), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (15, 42), juce::Colours::red);
    EXPECT_NEAR (image.getPixelAt (15, 43).getAlpha(), 0.25 * 255, 2);
    EXPECT_TRUE (isClear (image, 15, 44));
    // Across the travel the thumb is centred: (30 - 20) / 2 = 5, so it covers x 5..25.
    EXPECT_EQ (image.getPixelAt (5, 30), juce::Colours::red);
    EXPECT_TRUE (isClear (image, 4, 30));
    EXPECT_TRUE (isClear (image, 25, 30));
}

TEST (THSlider, HorizontalThumbMovesRightWithTheValue)
{
    THSlider slider;
    slider.setBounds (0, 0, 110, 20);
    slider.setup (0, nullptr, solidImage (juce::Colours::red, 10, 10), 10, 10, juce::Image(), 0.0f);
    // Has to follow setup, which would otherwise switch it back to vertical.
    slider.horizontal = true;
    slider.setValue (1.0f);

    const auto image = paintToImage (slider);

    EXPECT_TRUE (isClear (image, 99, 10));
    // The travel is 110 - 10 = 100, so at value 1 the thumb covers x 100..110, touching the right
    // edge without passing it.
    EXPECT_EQ (image.getPixelAt (100, 10), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (109, 5), juce::Colours::red);
    EXPECT_TRUE (isClear (image, 105, 4));
}

TEST (THSlider, TrackRunsBetweenTheThumbCentresAtItsWholeThickness)
{
    THSlider slider;
    slider.setBounds (0, 0, 20, 100);
    // A thickness of 2.9 becomes 2, centred in the width of 20. The ends lie half a thumb, 5
    // pixels, in from the top and bottom.
    slider.setup (0, nullptr, solidImage (juce::Colours::red, 4, 4), 4, 10,
                  solidImage (juce::Colours::blue, 1, 1), 2.9f);
    slider.setValue (1.0f);   // thumb over y 0..10

    const auto image = paintToImage (slider);

    // Track: x 9..11, y 5..95.
    EXPECT_EQ (image.getPixelAt (9, 50), juce::Colours::blue);
    EXPECT_EQ (image.getPixelAt (10, 94), juce::Colours::blue);
    EXPECT_TRUE (isClear (image, 8, 50));
    EXPECT_TRUE (isClear (image, 11, 50));
    EXPECT_TRUE (isClear (image, 10, 96));
    EXPECT_EQ (image.getPixelAt (10, 6), juce::Colours::red);   // the thumb over the track
}

// The thumb image decides which drawing is used: without it the plain line appears, even though a
// valid track is set.
TEST (THSlider, TrackAloneIsNotDrawn)
{
    THSlider slider;
    slider.setBounds (0, 0, 20, 100);
    slider.setup (0, nullptr, juce::Image(), 0, 0, solidImage (juce::Colours::blue, 1, 1), 6.0f);
    slider.colour = juce::Colours::green;

    const auto image = paintToImage (slider);

    // A 6-pixel track would cover x 7..13, while the plain line covers only 9..11, so this pixel
    // tells them apart.
    EXPECT_EQ (image.getPixelAt (7, 50).getAlpha(), 0);   // inside the track's place
    EXPECT_EQ (image.getPixelAt (9, 50), juce::Colours::green);
}

TEST (THSlider, PlainDrawingIsALineAndARoundedThumb)
{
    THSlider slider;
    slider.setBounds (0, 0, 20, 100);
    slider.setValue (0.0f);
    const auto colour = juce::Colour (0xff333333);

    // No thumb size: a 2-pixel line over the full height, and no thumb.
    auto image = paintToImage (slider);
    // With a thumb height of 0 the end centres are the slider's own ends, so the line reaches the
    // first and last rows.
    for (int y : { 0, 50, 99 })
    {
        EXPECT_EQ (image.getPixelAt (9, y), colour);
        EXPECT_EQ (image.getPixelAt (10, y), colour);
        EXPECT_TRUE (isClear (image, 8, y));
        EXPECT_TRUE (isClear (image, 11, y));
    }

    // A 16 x 10 thumb at value 0 sits at the bottom of the travel: y 90..100.
    slider.thumbWidth = 16.0f;
    slider.thumbHeight = 10.0f;
    image = paintToImage (slider);
    EXPECT_EQ (image.getPixelAt (4, 95), colour);
    EXPECT_EQ (image.getPixelAt (2, 95), colour);
    EXPECT_TRUE (isClear (image, 1, 95));
    EXPECT_TRUE (isClear (image, 4, 88));
    // Low alpha at the box's corner shows the rounding, while (2, 95) halfway down the same side
    // is solid.
    EXPECT_LT (image.getPixelAt (2, 90).getAlpha(), 100);   // rounded corner
    // The line now starts 5 pixels down, half the thumb's height, so row 2 is clear and row 6 is
    // drawn.
    EXPECT_TRUE (isClear (image, 10, 2));    // the line stops at the thumb's centre
    EXPECT_EQ (image.getPixelAt (10, 6), colour);
}

TEST (THSlider, ValueThatIsNoNumberDrawsOnlyTheLine)
{
    THSlider slider;
    slider.setBounds (0, 0, 20, 100);
    slider.thumbWidth = 16.0f;
    slider.thumbHeight = 10.0f;
    // The setter stores NaN unchanged, so painting has to notice that the thumb has no position.
    slider.setValue (std::numeric_limits<float>::quiet_NaN());

    const auto image = paintToImage (slider);

    EXPECT_EQ (image.getPixelAt (10, 50), juce::Colour (0xff333333));
    // Within the thumb's width but beside the line, so a thumb drawn at mid-travel would show
    // here.
    EXPECT_TRUE (isClear (image, 4, 50));
}
