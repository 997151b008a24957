/*
 * Checks a rotary knob by its geometry, its prepared ring image, its painted pixels and the calls
 * it makes to its delegate. Setting the bounds in the fixture builds the ring, so each test starts
 * with a knob ready to paint. Tests then set the value directly, record one paint, and compare the
 * dot, glow and arc with positions on a circle of radius 42 around (60, 55). The dot and glow are
 * checked as recorded paths, the arc through single pixels.
 */
#include "editor/VolumeKnob.h"
#include "tests/editor/EditorTestSupport.h"

#include <cmath>

using namespace editortest;

namespace
{
class VolumeKnobTest : public GuiTest
{
protected:
    VolumeKnobTest()
    {
        // This index comes back in the recorded delegate calls, as in "began 4".
        knob.parameterIndex = 4;
        knob.delegate = &delegate;
        // The knob square has a side of 110 - 26 = 84 and is centred across the width, (120 - 84)
        // / 2 = 18. Other bounds would invalidate the coordinates used throughout.
        knob.setBounds (741, 14, 120, 110);
        knob.setVisible (true);
    }

    /** The square the arc lies on: (18, 13, 84, 84) for the editor's bounds. */
    static constexpr float left = 18.0f, top = 13.0f;

    /** A pixel of the arc at angle (0 at the top, clockwise), just inside
        its one-pixel line. */
    static juce::Point<int> arcPixel (float angle)
    {
        // Half a pixel inside the radius of 42, so the result falls within the line. Angle 0 gives
        // pixel (60, 13).
        const float r = 41.5f;
        return { (int) std::floor (60.0f + r * std::sin (angle)), (int) std::floor (55.0f - r * std::cos (angle)) };
    }

    // Reads the premultiplied bytes as stored. getPixelAt would undo the premultiplication and
    // lose the exact values the ring test compares. The cast requires an image in ARGB format.
    static juce::PixelARGB storedPixel (const juce::Image& image, int x, int y)
    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        return *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
    }

    // Declared before the knob so that it is destroyed after it, as the knob keeps a pointer to
    // it.
    RecordingDelegate delegate;
    VolumeKnob knob;
};
} // namespace

TEST_F (VolumeKnobTest, ResizingMakesTheRingOfTheKnobSquare)
{
    ASSERT_TRUE (knob.ringImage.isValid());
    EXPECT_EQ (knob.ringImage.getWidth(), 84);
    EXPECT_EQ (knob.ringImage.getHeight(), 84);
    EXPECT_EQ (knob.getKnobSquare(), juce::Rectangle<float> (left, top, 84.0f, 84.0f));
    // The range applies to each side of the top, so the full sweep is 270 degrees with a gap of 90
    // at the bottom.
    EXPECT_EQ (knob.rotationRange, juce::MathConstants<float>::pi * 0.75f);
    EXPECT_EQ (knob.sensitivity, 0.45f);

    // A knob that was never given a size has no ring, which shows that resizing is what creates
    // it.
    VolumeKnob fresh;
    EXPECT_FALSE (fresh.ringImage.isValid());
}

TEST_F (VolumeKnobTest, TheRingBrightensClockwiseFromTheLowerRight)
{
    const auto& ring = knob.ringImage;
    const juce::ColourGradient gradient (juce::Colour (0x80ffffff), 0.0f, 0.0f, juce::Colours::white, 0.0f, 84.0f, true);
    juce::HeapBlock<juce::PixelARGB> table;
    // JUCE makes three entries per pixel of gradient length, 3 * 84 = 252, so 251 is the last
    // valid index below.
    ASSERT_EQ (gradient.createLookupTable (juce::AffineTransform(), table), 252);

    // Right of the centre lies seven eighths of the way round, below it one
    // eighth. Each table entry is premultiplied, and is then multiplied by
    // its alpha once more.
    const struct
    {
        int x, y;
        float t;
    } pixels[] = { { 83, 42, 7.0f / 8.0f }, { 42, 83, 1.0f / 8.0f } };

    for (const auto& p : pixels)
    {
        // The position is rounded to the nearest entry: 251 * 7 / 8 gives 220, and 251 / 8 gives
        // 31.
        const auto entry = table[juce::roundToInt (251.0f * p.t)];
        const auto stored = storedPixel (ring, p.x, p.y);
        EXPECT_EQ (stored.getAlpha(), entry.getAlpha()) << p.x << ", " << p.y;
        // A white entry of alpha 143 holds red 143, and the second multiplication makes it (143 *
        // 143 + 127) >> 8 = 80. Alpha itself is not multiplied again.
        EXPECT_EQ (stored.getRed(), (entry.getRed() * entry.getAlpha() + 127) >> 8) << p.x << ", " << p.y;
        EXPECT_EQ (stored.getGreen(), stored.getRed());
        EXPECT_EQ (stored.getBlue(), stored.getRed());
    }

    EXPECT_NEAR (storedPixel (ring, 83, 42).getAlpha(), 0x80 + 127 * 7 / 8, 1);
    EXPECT_NEAR (storedPixel (ring, 42, 83).getAlpha(), 0x80 + 127 / 8, 1);

    // The seam at the lower right: just past it is the darkest, just before
    // it the brightest.
    EXPECT_LT (ring.getPixelAt (70, 72).getAlpha(), 0x84);
    EXPECT_GT (ring.getPixelAt (72, 70).getAlpha(), 0xfb);
    // Left of the centre is three eighths of the way round and above it five eighths, so the upper
    // pixel is the brighter.
    EXPECT_LT (ring.getPixelAt (10, 42).getAlpha(), ring.getPixelAt (42, 10).getAlpha());
}

TEST_F (VolumeKnobTest, NoRingIsMadeForASizeOfZero)
{
    const juce::ColourGradient gradient (juce::Colour (0x80ffffff), 0.0f, 0.0f, juce::Colours::white, 0.0f, 84.0f, true);
    // An empty or negative side must give an invalid image, while a single pixel is already enough
    // for a valid one.
    EXPECT_FALSE (VolumeKnob::createRingImage (gradient, 0, 84).isValid());
    EXPECT_FALSE (VolumeKnob::createRingImage (gradient, 84, -1).isValid());
    EXPECT_TRUE (VolumeKnob::createRingImage (gradient, 1, 1).isValid());
}

TEST_F (VolumeKnobTest, AtTheMiddleTheDotIsStraightUpAndTheArcReachesIt)
{
    knob.value = 0.5f;
    juce::Image image;
    const auto record = recordPaint (knob, image);

    EXPECT_NEAR (knob.getDotCentre().x, 60.0f, 1e-4f);
    EXPECT_NEAR (knob.getDotCentre().y, 13.0f, 1e-4f);
    // The dot comes first and its glow second. The glow's radius is 10.5 here and 16 at full
    // value.
    ASSERT_EQ (record->paths.size(), 2u);
    expectRectangle (record->paths[0].area, { 55.0f, 8.0f, 10.0f, 10.0f }, 1e-3f);
    expectRectangle (record->paths[1].area, { 60.0f - 10.5f, 13.0f - 10.5f, 21.0f, 21.0f }, 1e-3f);
    EXPECT_EQ (image.getPixelAt (60, 13).getARGB(), 0xffffffffu);

    // Lit from the lower left over to the top, dark on the right.
    const auto pi = juce::MathConstants<float>::pi;
    EXPECT_GT (image.getPixelAt (arcPixel (-0.5f * pi).x, arcPixel (-0.5f * pi).y).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (arcPixel (-0.7f * pi).x, arcPixel (-0.7f * pi).y).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (arcPixel (0.5f * pi).x, arcPixel (0.5f * pi).y).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (arcPixel (0.7f * pi).x, arcPixel (0.7f * pi).y).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (60, 55).getAlpha(), 0);
}

TEST_F (VolumeKnobTest, AtZeroTheDotIsAtTheLowerLeftWithoutGlowOrArc)
{
    knob.value = 0.0f;
    juce::Image image;
    const auto record = recordPaint (knob, image);

    const auto dot = knob.getDotCentre();
    // The lowest value points 135 degrees anticlockwise from the top, which puts the dot at about
    // (30.3, 84.7).
    EXPECT_NEAR (dot.x, 60.0f - 42.0f * std::sqrt (0.5f), 1e-3f);
    EXPECT_NEAR (dot.y, 55.0f + 42.0f * std::sqrt (0.5f), 1e-3f);
    // Only the dot is left, as there is no glow at zero.
    ASSERT_EQ (record->paths.size(), 1u);

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (image.getPixelAt (x, y).getAlpha() != 0)
            {
                // The dot's radius is 5, and the extra pixel allows for its smoothed edge.
                // Anything painted farther away would be a remnant of arc or glow.
                ASSERT_LE (juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f).getDistanceFrom (dot), 6.0f)
                    << x << ", " << y;
            }
        }
    }
}

TEST_F (VolumeKnobTest, AtFullTheArcRunsAllTheWayRound)
{
    knob.value = 1.0f;
    juce::Image image;
    const auto record = recordPaint (knob, image);

    // The dot at the lower right, with the largest glow.
    const auto dot = knob.getDotCentre();
    EXPECT_NEAR (dot.x, 60.0f + 42.0f * std::sqrt (0.5f), 1e-3f);
    EXPECT_NEAR (dot.y, 55.0f + 42.0f * std::sqrt (0.5f), 1e-3f);
    ASSERT_EQ (record->paths.size(), 2u);
    expectRectangle (record->paths[1].area, { dot.x - 16.0f, dot.y - 16.0f, 32.0f, 32.0f }, 1e-3f);

    const auto pi = juce::MathConstants<float>::pi;
    for (const float angle : { -0.7f * pi, 0.0f, 0.5f * pi, 0.7f * pi })
        EXPECT_GT (image.getPixelAt (arcPixel (angle).x, arcPixel (angle).y).getAlpha(), 0) << angle;

    // Straight down lies in the gap between the two ends of the sweep, so even a full arc leaves
    // it empty.
    EXPECT_EQ (image.getPixelAt (arcPixel (pi).x, arcPixel (pi).y).getAlpha(), 0);
}

TEST_F (VolumeKnobTest, ADoubleClickResetsToTheDefaultThroughTheKit)
{
    delegate.parameterDefault = 0.5f;
    knob.mouseDoubleClick (mouseEvent (knob, { 60.0f, 55.0f }));
    EXPECT_EQ (knob.value, 0.5f);
    // The whole list is compared, so the change must be framed by exactly one begin and one end,
    // with no further calls.
    EXPECT_EQ (delegate.calls, (std::vector<std::string> { "began 4", RecordingDelegate::valueCall (4, 0.5f), "ended 4" }));
}
