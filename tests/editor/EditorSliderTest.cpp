/*
 * Paints two sliders into transparent images and drives them with synthetic mouse events, then
 * compares the recorded drawing, the pixels and the resulting value with numbers that follow from
 * each slider's bounds. Each fixture hands its slider a parameter index and the recording
 * delegate, so a report shows which parameter it was for. In both sliders value 1 lies at the top
 * and value 0 at the bottom.
 */
#include "editor/RoomSlider.h"
#include "editor/SpaceSlider.h"
#include "tests/editor/EditorTestSupport.h"

using namespace editortest;

namespace
{
class RoomSliderTest : public GuiTest
{
protected:
    RoomSliderTest()
    {
        slider.setup (1, &delegate, solidImage (40, 40, juce::Colours::orange), 20, 20, {}, 0.0f);
        slider.setBounds (635, 6, 55, 113);
        slider.setVisible (true);
    }

    // Declared before the slider that holds its address, so it is destroyed after it.
    RecordingDelegate delegate;
    RoomSlider slider;
};

class SpaceSliderTest : public GuiTest
{
protected:
    SpaceSliderTest()
    {
        slider.setup (2, &delegate, {}, 0, 0, {}, 0.0f);
        slider.setBounds (693, -5, 50, 124);
        slider.setVisible (true);
    }

    RecordingDelegate delegate;
    SpaceSlider slider;
};
} // namespace

TEST_F (RoomSliderTest, TheCapTravelsAtHalfSizeBetweenTenPixelMargins)
{
    // Pairs of value and cap top. The 40 pixel picture is drawn 20 high, so 113 - 20 - 2 * 10
    // leaves 73 to travel: value 0.5 gives 10 + 0.5 * 73 = 46.5.
    const std::pair<float, float> positions[] = { { 1.0f, 10.0f }, { 0.0f, 83.0f }, { 0.5f, 46.5f } };

    for (const auto& [value, top] : positions)
    {
        slider.value = value;
        juce::Image image;
        const auto record = recordPaint (slider, image);
        ASSERT_EQ (record->pictures.size(), 1u) << value;
        expectRectangle (record->pictures[0].area, { 12.0f, top, 20.0f, 20.0f });

        // Sampling 10 rows below the top stays inside the cap whichever way 46.5 rounds. Columns
        // 11 and 32 are the first ones outside it.
        const int y = juce::roundToInt (top);
        EXPECT_EQ (image.getPixelAt (22, y + 10).getARGB(), juce::Colours::orange.getARGB()) << value;
        EXPECT_EQ (image.getPixelAt (11, y + 10).getAlpha(), 0) << value;
        EXPECT_EQ (image.getPixelAt (32, y + 10).getAlpha(), 0) << value;
    }
}

TEST_F (RoomSliderTest, WithoutACapNothingIsDrawnAndTheFaderStillWorks)
{
    slider.thumbImage = {};
    juce::Image image;
    const auto record = recordPaint (slider, image);
    EXPECT_TRUE (record->pictures.empty());
    EXPECT_TRUE (record->fills.empty());
    EXPECT_TRUE (record->paths.empty());

    slider.value = 0.5f;
    slider.mouseDown (mouseEvent (slider, { 20.0f, 50.0f }));
    slider.mouseDrag (mouseEvent (slider, { 20.0f, 40.0f }, { 20.0f, 50.0f }));
    slider.mouseUp (mouseEvent (slider, { 20.0f, 40.0f }, { 20.0f, 50.0f }));
    // A drag counts against the full height of 113, not the cap's travel of 73: 10 pixels up add
    // about 0.088.
    EXPECT_NEAR (slider.value, 0.5f + 10.0f / 113.0f, 1e-6f);
    EXPECT_EQ (delegate.calls.front(), "began 1");
    EXPECT_EQ (delegate.calls.back(), "ended 1");
}

TEST_F (SpaceSliderTest, TheDotTravelsWithAGlowThatGrowsWithTheValue)
{
    // The dot's centre runs from 26 to 109, so 0.5 gives 26 + 83 / 2 = 67.5.
    const struct
    {
        float value, y, glowRadius;
    } positions[] = { { 1.0f, 26.0f, 16.0f }, { 0.0f, 109.0f, 0.0f }, { 0.5f, 67.5f, 10.5f } };

    for (const auto& p : positions)
    {
        slider.value = p.value;
        juce::Image image;
        const auto record = recordPaint (slider, image);
        ASSERT_EQ (record->paths.size(), p.glowRadius > 0.0f ? 2u : 1u) << p.value;

        // The dot is recorded first and the glow second, so the indices below depend on that
        // drawing order.
        expectRectangle (record->paths[0].area, { 20.0f, p.y - 5.0f, 10.0f, 10.0f }, 1e-3f);
        EXPECT_EQ (record->paths[0].fill.colour.getARGB(), 0xffffffffu);
        EXPECT_EQ (image.getPixelAt (25, juce::roundToInt (p.y)).getARGB(), 0xffffffffu) << p.value;

        if (p.glowRadius > 0.0f)
        {
            const auto r = p.glowRadius;
            expectRectangle (record->paths[1].area, { 25.0f - r, p.y - r, 2.0f * r, 2.0f * r }, 1e-3f);
            EXPECT_EQ (record->paths[1].fill.colour.getARGB(), 0x4dffffffu);
            EXPECT_GT (image.getPixelAt (25, juce::roundToInt (p.y - r + 2.0f)).getAlpha(), 0) << p.value;
        }
        else
        {
            // Seven pixels above the centre is just beyond the dot's radius of 5, where a glow
            // would show.
            EXPECT_EQ (image.getPixelAt (25, juce::roundToInt (p.y) - 7).getAlpha(), 0);
        }
    }
}

TEST_F (SpaceSliderTest, StartsAtTheKitsMiddleAndDragsLikeTheKitSlider)
{
    SpaceSlider fresh;
    EXPECT_EQ (fresh.value, 0.5f);

    slider.value = 0.0f;
    slider.mouseDown (mouseEvent (slider, { 25.0f, 100.0f }));
    slider.mouseDrag (mouseEvent (slider, { 25.0f, 0.0f }, { 25.0f, 100.0f }));
    slider.mouseUp (mouseEvent (slider, { 25.0f, 0.0f }, { 25.0f, 100.0f }));
    // 100 pixels up over a height of 124 gives about 0.806.
    EXPECT_NEAR (slider.value, 100.0f / 124.0f, 1e-6f);
}
