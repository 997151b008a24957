/*
 * Drives a rotary knob with made-up mouse events and checks its value, repaints and drawing.
 * Vertical drags change the value in steps relative to the previous mouse position, and the result
 * is limited to 0..1 and passed to the delegate. The value becomes an angle between minus and plus
 * the rotation range, which places a dot on a plain disc or turns the knob image. The free
 * function that draws rotated images is tested separately for scale, pivot, opacity and unusable
 * input.
 */
#include "WidgetTestSupport.h"

#include "widgets/THImageKnob.h"

#include <gtest/gtest.h>

#include <cmath>

using Kind = RecordingDelegate::Kind;

TEST (THImageKnob, StartsAsDocumented)
{
    THImageKnob knob;

    EXPECT_EQ (knob.value, 0.0f);
    EXPECT_EQ (knob.getParameterIndex(), -1);
    EXPECT_EQ (knob.sensitivity, 0.45f);
    // Three quarters of pi, or 135 degrees to each side of straight up, which gives 270 degrees of
    // travel.
    EXPECT_FLOAT_EQ (knob.getRotationRange(), 2.3561945f);
    EXPECT_FALSE (knob.knobImage.isValid());
    EXPECT_EQ (knob.getAngleForValue (0.0f), -knob.rotationRange);
    EXPECT_EQ (knob.getAngleForValue (1.0f), knob.rotationRange);
}

// Ten pixels up on a 100-pixel knob add 10 * 0.45 / 100 = 0.045, and Alt cuts that to a tenth. The
// lower limit of 60 keeps small knobs from jumping too far per pixel.
TEST (THImageKnob, DragStepsScaleBySensitivityOverTheLargerOf60AndTheHeight)
{
    struct Case { int height; float start; int dy; bool alt; float expected; };
    const Case cases[] = {
        { 100, 0.5f, -10, false, 0.545f },
        { 100, 0.5f, -10, true, 0.5045f },
        { 40, 0.5f, -10, false, 0.5f + 4.5f / 60.0f },   // the divisor is 60, not 40
        { 100, 0.5f, 20, false, 0.41f },
        { 100, 0.98f, -10, false, 1.0f },
        { 100, 0.01f, 10, false, 0.0f },
    };

    for (auto& k : cases)
    {
        RecordingDelegate delegate;
        THImageKnob knob;
        knob.setBounds (0, 0, 50, k.height);
        knob.setDelegate (&delegate);
        knob.value = k.start;
        const auto mods = k.alt ? altKey() : juce::ModifierKeys();

        // The press supplies the position that the first drag step is measured from, so it must
        // come before the drag.
        knob.mouseDown (makeMouseEvent (knob, { 25, 30 }, mods));
        knob.mouseDrag (makeMouseEvent (knob, { 25.0f, 30.0f + (float) k.dy }, mods));

        EXPECT_NEAR (knob.value, k.expected, 1e-6) << k.height << " " << k.dy << " " << k.alt;
        // The delegate is told the limited value, the same one that the knob stores.
        EXPECT_EQ (delegate.calls.back().value, knob.value);
    }
}

TEST (THImageKnob, StepsAreRelativeSoAHeldLimitLetsGoAtOnce)
{
    THImageKnob knob;
    knob.setBounds (0, 0, 50, 100);
    knob.value = 0.9f;

    knob.mouseDown (makeMouseEvent (knob, { 25, 50 }));
    // Thirty pixels up would add 0.135 and reach 1.035, so the value is held at 1.
    knob.mouseDrag (makeMouseEvent (knob, { 25, 20 }));   // would pass 1
    EXPECT_EQ (knob.value, 1.0f);

    // Measured from the last position and the limited value, giving 0.955. Measuring from the
    // press would give 0.99 and make the knob feel stuck at its end.
    knob.mouseDrag (makeMouseEvent (knob, { 25, 30 }));   // 10 pixels back down
    EXPECT_NEAR (knob.value, 1.0f - 0.045f, 1e-6);
}

TEST (THImageKnob, HorizontalMovementDoesNothing)
{
    THImageKnob knob;
    knob.setBounds (0, 0, 50, 100);
    knob.value = 0.5f;

    knob.mouseDown (makeMouseEvent (knob, { 10, 50 }));
    knob.mouseDrag (makeMouseEvent (knob, { 45, 50 }));

    EXPECT_EQ (knob.value, 0.5f);
}

TEST (THImageKnob, SettersRepaintOnlyOnAChange)
{
    THImageKnob knob;
    auto& repaints = RepaintCounter::attachTo (knob);
    knob.value = 0.5f;

    // An equal value causes no repaint, even when one is asked for explicitly.
    knob.setValue (0.5f);
    knob.setValue (0.5f, true);
    knob.updateValue (0, 0.5f);
    EXPECT_EQ (repaints.count, 0);

    // The value changes but the repaint is declined, so the count stays at 0.
    knob.setValue (0.6f, false);
    EXPECT_EQ (knob.value, 0.6f);
    EXPECT_EQ (repaints.count, 0);

    // Repainting is the default for setValue, and updateValue repaints on a change too, which
    // makes two.
    knob.setValue (0.7f);
    knob.updateValue (0, 0.8f);
    EXPECT_EQ (knob.value, 0.8f);
    EXPECT_EQ (repaints.count, 2);
}

namespace
{
    // The centre of the pixels of exactly the dot's colour.
    juce::Point<float> centreOfColour (const juce::Image& image, juce::Colour colour)
    {
        double sx = 0, sy = 0;
        int n = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) == colour)
                {
                    // Half a pixel is added because a pixel's centre lies between its index and
                    // the next. Blended edge pixels do not match the colour exactly and are left
                    // out.
                    sx += x + 0.5;
                    sy += y + 0.5;
                    ++n;
                }

        // Returns (-1, -1) when nothing matched, which avoids dividing by zero and lets a test
        // check that the dot is missing.
        return n == 0 ? juce::Point<float> (-1, -1) : juce::Point<float> ((float) (sx / n), (float) (sy / n));
    }
}

TEST (THImageKnob, PlainDrawingIsADiscWithADotAtTheValue)
{
    struct Case { float value; float x, y; };
    const float r = 45.0f;
    // The sideways and downward offset at 135 degrees: 45 * 0.7071 is about 31.8, so value 0 puts
    // the dot near (18.2, 81.8).
    const float d = r * std::sqrt (0.5f);
    const Case cases[] = {
        { 0.5f, 50.0f, 5.0f },                  // straight up
        { 0.0f, 50.0f - d, 50.0f + d },         // lower left
        { 1.0f, 50.0f + d, 50.0f + d },         // lower right
    };

    for (auto& k : cases)
    {
        THImageKnob knob;
        knob.setBounds (0, 0, 100, 100);
        knob.value = k.value;

        const auto image = paintToImage (knob);
        const auto dot = centreOfColour (image, juce::Colour (0xfff0f0f0));

        EXPECT_NEAR (dot.x, k.x, 0.5) << k.value;
        EXPECT_NEAR (dot.y, k.y, 0.5) << k.value;

        // The disc behind it: translucent dark grey, premultiplied.
        const auto disc = image.getPixelAt (50, 70);
        EXPECT_EQ (disc.getAlpha(), 0xa0);
        EXPECT_NEAR (disc.getRed(), 0x22, 1);
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
    }
}

TEST (THImageKnob, KnobImageIsDrawnRotatedToTheValue)
{
    // An image dark everywhere but a bright top-middle marker.
    auto art = solidImage (juce::Colours::black, 40, 40);
    // Doubled in size, the marker covers x 36..44 and y 0..16, which contains the pixel tested at
    // (40, 6).
    art.clear ({ 18, 0, 4, 8 }, juce::Colours::white);

    THImageKnob knob;
    knob.setBounds (0, 0, 80, 80);   // drawn at twice the art's size
    knob.knobImage = art;

    knob.value = 0.5f;   // no rotation
    auto image = paintToImage (knob);
    EXPECT_EQ (image.getPixelAt (40, 6), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (40, 74), juce::Colours::black);

    knob.value = 1.0f;   // 135 degrees clockwise: the marker at lower right
    image = paintToImage (knob);
    EXPECT_EQ (image.getPixelAt (40, 6), juce::Colours::black);
    // The marker now reaches from 24 to 40 pixels from the centre along the diagonal, and an
    // offset of (24, 24) is about 34 away, well inside it.
    EXPECT_EQ (image.getPixelAt (40 + 24, 40 + 24), juce::Colours::white);
}

TEST (DrawImageRotated, ScalesByTheWidthRatioAndPlacesAtTheOrigin)
{
    auto art = solidImage (juce::Colours::red, 20, 10);
    juce::Image target (juce::Image::ARGB, 100, 100, true, juce::SoftwareImageType());
    juce::Graphics g (target);

    // The height of 5 is deliberately out of proportion: the width alone sets the scale, so the
    // image comes out 40 x 20.
    drawImageRotated (g, art, { 10.0f, 20.0f, 40.0f, 5.0f }, 1.0f, 0.0f);

    // Scaled by 40 / 20 both ways: (10, 20) to (50, 40), whatever the bounds' height.
    EXPECT_EQ (target.getPixelAt (11, 21), juce::Colours::red);
    EXPECT_EQ (target.getPixelAt (49, 39), juce::Colours::red);
    EXPECT_EQ (target.getPixelAt (51, 30).getAlpha(), 0);
    EXPECT_EQ (target.getPixelAt (30, 41).getAlpha(), 0);
    EXPECT_EQ (target.getPixelAt (9, 30).getAlpha(), 0);
}

TEST (DrawImageRotated, RotatesClockwiseAboutTheImageCentre)
{
    auto art = solidImage (juce::Colours::red, 20, 10);
    juce::Image target (juce::Image::ARGB, 100, 100, true, juce::SoftwareImageType());
    juce::Graphics g (target);

    // A quarter turn about (10, 5) stands the 20 x 10 image up: x 5..15, y -5..15.
    drawImageRotated (g, art, { 30.0f, 30.0f, 20.0f, 10.0f }, 1.0f, juce::MathConstants<float>::halfPi);

    EXPECT_EQ (target.getPixelAt (30 + 10, 30 - 4), juce::Colours::red);
    EXPECT_EQ (target.getPixelAt (30 + 10, 30 + 14), juce::Colours::red);
    // This pixel and the next would be red without the turn, so their being clear shows that the
    // image really stands upright about its own centre.
    EXPECT_EQ (target.getPixelAt (30 + 2, 30 + 5).getAlpha(), 0);
    EXPECT_EQ (target.getPixelAt (30 + 18, 30 + 5).getAlpha(), 0);
}

// The opacity is left set on the graphics context, so later drawing with the same context is
// affected until the caller sets it again or restores a saved state.
TEST (DrawImageRotated, OpacityAppliesAndStaysSet)
{
    auto art = solidImage (juce::Colours::white, 10, 10);
    juce::Image target (juce::Image::ARGB, 40, 40, true, juce::SoftwareImageType());
    juce::Graphics g (target);

    drawImageRotated (g, art, { 0.0f, 0.0f, 10.0f, 10.0f }, 0.5f, 0.0f);
    EXPECT_NEAR (target.getPixelAt (5, 5).getAlpha(), 128, 1);

    // Drawn without setting an opacity, yet it still comes out at half strength.
    g.drawImageAt (art, 20, 20);
    EXPECT_NEAR (target.getPixelAt (25, 25).getAlpha(), 128, 1);
}

TEST (DrawImageRotated, DrawsNothingForNullImagesOrBadGeometry)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    auto art = solidImage (juce::Colours::red, 10, 10);

    // Each case spoils one input: a null image, an angle or width that is not finite, a width of
    // zero that leaves no scale, or a position that is NaN.
    struct Case { juce::Image image; juce::Rectangle<float> bounds; float angle; };
    const Case cases[] = {
        { juce::Image(), { 0, 0, 20, 20 }, 0.0f },
        { art, { 0, 0, 20, 20 }, nan },
        { art, { 0, 0, 20, 20 }, inf },
        { art, { 0, 0, nan, 20 }, 0.0f },
        { art, { 0, 0, inf, 20 }, 0.0f },
        { art, { 0, 0, 0, 20 }, 0.0f },
        { art, { nan, 0, 20, 20 }, 0.0f },
    };

    for (auto& k : cases)
    {
        juce::Image target (juce::Image::ARGB, 30, 30, true, juce::SoftwareImageType());
        {
            // The scope ends the drawing context before the target's pixels are examined.
            juce::Graphics g (target);
            drawImageRotated (g, k.image, k.bounds, 1.0f, k.angle);
        }

        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ (target.getPixelAt (x, y).getAlpha(), 0);
    }
}

TEST (THImageKnob, ValueThatIsNoNumberDrawsOnlyTheDisc)
{
    THImageKnob knob;
    knob.setBounds (0, 0, 60, 60);
    // NaN is stored as it is, so drawing has to deal with it. No angle can be worked out, and only
    // the dot is left out.
    knob.setValue (std::numeric_limits<float>::quiet_NaN());

    const auto image = paintToImage (knob);
    EXPECT_EQ (centreOfColour (image, juce::Colour (0xfff0f0f0)).x, -1.0f);
    EXPECT_EQ (image.getPixelAt (30, 30).getAlpha(), 0xa0);
}
