/*
 * Exercises a tooltip component inside a small juce tree: where it places its box, which component
 * becomes its parent, how it fades, and what it paints. The tests share one fixture, where a show
 * call sets the box and starts the timer, and the fade then advances only as the test calls the
 * timer callback by hand, so no test waits for real time. Painting is checked through recorded
 * draw operations rather than pixels.
 */
#include "tests/widgets/PaintRecorder.h"
#include "widgets/THTooltip.h"
#include "widgets/THTooltipParent.h"

#include <gtest/gtest.h>

namespace
{
// The second base is what makes this component win over the top level's child when the tooltip
// looks for its container.
struct TooltipPanel : juce::Component, THTooltipParent {};

/** A window-like tree: top (the top level) > content > target. The content
    sits away from the top level's origin, so a position counted in the
    wrong component shows. */
class TooltipTest : public ::testing::Test
{
protected:
    TooltipTest()
    {
        top.setBounds (0, 0, 600, 400);
        top.addAndMakeVisible (content);
        content.setBounds (15, 25, 500, 300);
        content.addAndMakeVisible (target);
        target.setBounds (200, 50, 60, 100);
    }

    void tick (int times = 1)
    {
        // Each call is one fade step, so a tick count stands in for elapsed time.
        for (int i = 0; i < times; ++i)
            tooltip.timerCallback();
    }

    // Gap 0 and an offset of (10, 26): the box lands at x = 200 + (60 - 80) / 2 + 10 = 200 and y =
    // 50 + 100 + 0 + 26 = 176, in content's coordinates.
    void showBelowTarget() { tooltip.showFor (&target, 80, 20, 2, 0.0f, { 10.0f, 26.0f }, 36); }

    juce::Component top, content, target;
    // Declared last, so it is destroyed first, while the component holding it still exists.
    THTooltip tooltip;
};
} // namespace

TEST_F (TooltipTest, StartsTransparentAndLetsClicksThrough)
{
    EXPECT_EQ (tooltip.getAlpha(), 0.0f);
    EXPECT_EQ (tooltip.getParentComponent(), nullptr);
    EXPECT_EQ (tooltip.backgroundColour, juce::Colour (0xd0ffffe0));
    EXPECT_EQ (tooltip.justification, 36);

    bool self = true, children = true;
    tooltip.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);

    showBelowTarget();
    tick (15);
    // The point lies inside the shown box (200 to 280 by 176 to 196) but below the target, so a
    // tooltip that took clicks would be returned instead of content.
    EXPECT_EQ (content.getComponentAt (240, 180), &content);
}

TEST_F (TooltipTest, EveryPlacementCodePutsTheBoxBesideTheTarget)
{
    struct Case { int placement; int x, y; };
    // With gap 4, code 0 centres the box above: x = 200 - 10 + 10 = 200, y = 50 - 20 - 4 + 26 =
    // 52. Code 1 goes to the right: x = 200 + 60 + 4 + 10 = 274, y = 50 + 40 + 26 = 116. Codes 4
    // to 7 are the corners; 8 and the codes outside the known range centre the box on the target,
    // where the gap plays no part.
    const Case cases[] = {
        { 0, 200, 52 }, { 1, 274, 116 }, { 2, 200, 180 }, { 3, 126, 116 }, { 4, 126, 52 },
        { 5, 274, 52 }, { 6, 126, 180 }, { 7, 274, 180 }, { 8, 200, 116 }, { 9, 200, 116 }, { -1, 200, 116 },
    };

    for (const auto& c : cases)
    {
        tooltip.showFor (&target, 80, 20, c.placement, 4.0f, { 10.0f, 26.0f }, 36);
        EXPECT_EQ (tooltip.getParentComponent(), &content) << c.placement;
        EXPECT_EQ (tooltip.getBounds(), juce::Rectangle<int> (c.x, c.y, 80, 20)) << "placement " << c.placement;
    }

    // Gap 0, as the value tooltip uses it.
    showBelowTarget();
    EXPECT_EQ (tooltip.getBounds(), juce::Rectangle<int> (200, 176, 80, 20));
}

TEST_F (TooltipTest, PositionsTruncateTowardZero)
{
    target.setBounds (0, 0, 20, 10);
    tooltip.showFor (&target, 40, 10, 8, 0.0f, { -0.7f, 0.0f }, 36);
    EXPECT_EQ (tooltip.getX(), -10);   // -10.7, not -11
    EXPECT_EQ (tooltip.getY(), 0);

    // Centring a width of 21 on a point gives -10.5, which also drops its fraction.
    EXPECT_EQ (THTooltip::placeBox (0.0f, 0.0f, 0, 0, 21, 0, 8, 0.0f).x, -10);
}

TEST_F (TooltipTest, ContainerIsTheNearestTooltipParentOrTheTopLevelsChild)
{
    // Deeper inside the content: positions add up to the same place in it.
    juce::Component group;
    content.addAndMakeVisible (group);
    group.setBounds (5, 7, 300, 200);
    group.addAndMakeVisible (target);
    // Adding the group's origin gives 5 + 195 = 200 and 7 + 43 = 50, the target's usual place in
    // content.
    target.setBounds (195, 43, 60, 100);
    showBelowTarget();
    EXPECT_EQ (tooltip.getParentComponent(), &content);
    EXPECT_EQ (tooltip.getBounds(), juce::Rectangle<int> (200, 176, 80, 20));

    // A tooltip parent on the way wins, and the tooltip moves there.
    TooltipPanel panel;
    content.addAndMakeVisible (panel);
    // The panel's own origin must not enter the result, because the box is positioned inside the
    // panel; the expected bounds therefore stay the same.
    panel.setBounds (30, 40, 400, 250);
    panel.addAndMakeVisible (group);
    showBelowTarget();
    EXPECT_EQ (tooltip.getParentComponent(), &panel);
    EXPECT_FALSE (content.getChildren().contains (&tooltip));
    EXPECT_EQ (tooltip.getBounds(), juce::Rectangle<int> (200, 176, 80, 20));
    // The last child is the frontmost in juce, so the tooltip covers its siblings.
    EXPECT_EQ (panel.getChildren().getLast(), &tooltip);
    EXPECT_TRUE (tooltip.isVisible());
}

TEST_F (TooltipTest, NullTargetKeepsPlaceButShowsAndClearsText)
{
    showBelowTarget();
    tooltip.setText ("-6.02 dB");
    // Cleared by hand so that the next call has to set it again.
    tooltip.shown = false;

    // The size, placement and offset passed here differ from the first call's, which shows that
    // they are ignored without a target.
    tooltip.showFor (nullptr, 10, 10, 0, 0.0f, {}, 33);
    EXPECT_TRUE (tooltip.shown);
    EXPECT_TRUE (tooltip.text.isEmpty());
    EXPECT_EQ (tooltip.justification, 33);
    EXPECT_EQ (tooltip.getParentComponent(), &content);
    EXPECT_EQ (tooltip.getBounds(), juce::Rectangle<int> (200, 176, 80, 20));
    EXPECT_TRUE (tooltip.isTimerRunning());
}

TEST_F (TooltipTest, FadesInAndOutInTheDocumentedTicks)
{
    showBelowTarget();
    EXPECT_TRUE (tooltip.isTimerRunning());

    // The level rises by 0.1 a tick: full alpha comes at tick 10, and the level runs on to its cap
    // of 1.5 at tick 15.
    tick (9);
    EXPECT_LT (tooltip.getAlpha(), 1.0f);
    tick();
    EXPECT_EQ (tooltip.getAlpha(), 1.0f);
    tick (4);
    EXPECT_LT (tooltip.fadeLevel, 1.5f);
    tick();
    EXPECT_EQ (tooltip.fadeLevel, 1.5f);
    tick (5);
    EXPECT_EQ (tooltip.fadeLevel, 1.5f);
    EXPECT_TRUE (tooltip.isTimerRunning());

    tooltip.shown = false;
    // The part of the level above 1 delays the visible fade: four ticks take it from 1.5 to about
    // 1.1, and alpha is still full.
    tick (4);
    EXPECT_EQ (tooltip.getAlpha(), 1.0f);
    tick();
    EXPECT_LT (tooltip.fadeLevel, 1.0f);   // the component keeps its alpha in steps of 1/255
    EXPECT_GT (tooltip.fadeLevel, 0.99f);
    // Nine more steps leave roughly 0.996 - 0.9 = 0.096, so the tenth is the one that reaches zero
    // and stops the timer.
    tick (9);
    EXPECT_GT (tooltip.fadeLevel, 0.0f);
    EXPECT_TRUE (tooltip.isTimerRunning());
    tick();
    EXPECT_EQ (tooltip.fadeLevel, 0.0f);
    EXPECT_EQ (tooltip.getAlpha(), 0.0f);
    EXPECT_FALSE (tooltip.isTimerRunning());

    // Still a child of its last container, invisible.
    EXPECT_EQ (tooltip.getParentComponent(), &content);
}

TEST_F (TooltipTest, ShowingAgainDuringTheFadeOutRisesFromWhereItIs)
{
    showBelowTarget();
    tick (15);
    tooltip.shown = false;
    // Eight steps down from 1.5 leave about 0.7, a level partway through the visible fade.
    tick (8);
    const auto level = tooltip.fadeLevel;
    showBelowTarget();
    tick();
    // A restart from zero would give 0.1 here, and a jump to full would give 1 or more.
    EXPECT_NEAR (tooltip.fadeLevel, level + 0.1f, 1.0e-6f);
}

TEST_F (TooltipTest, HiddenBeforeTheFirstTickStopsItsTimer)
{
    showBelowTarget();
    tooltip.shown = false;
    // The level is already zero, so a single tick is enough to end the fade.
    tick();
    EXPECT_EQ (tooltip.getAlpha(), 0.0f);
    EXPECT_FALSE (tooltip.isTimerRunning());
}

TEST_F (TooltipTest, SetTextWhileTransparentShowsNothing)
{
    tooltip.setText ("0.00 dB");
    EXPECT_EQ (tooltip.text, "0.00 dB");
    EXPECT_EQ (tooltip.getAlpha(), 0.0f);
    EXPECT_FALSE (tooltip.isTimerRunning());
}

TEST_F (TooltipTest, RoundedAndSquareBoxes)
{
    tooltip.setBounds (0, 0, 80, 20);
    auto paths = PaintRecorder::only (PaintRecorder::record (tooltip), PaintRecorder::Kind::path);
    ASSERT_EQ (paths.size(), 2u);
    EXPECT_EQ (paths[0].pathData, PaintRecorder::roundedRectangle (0, 0, 80, 20, 2.25f));
    EXPECT_EQ (paths[0].colour, tooltip.outlineColour);
    // Half a pixel is taken off each side, 80 - 1 = 79 and 20 - 1 = 19, which leaves the outline
    // colour as a thin rim.
    EXPECT_EQ (paths[1].pathData, PaintRecorder::roundedRectangle (0.5f, 0.5f, 79, 19, 2.0f));
    EXPECT_EQ (paths[1].colour, tooltip.backgroundColour);

    tooltip.cornerRadius = 0.0f;
    const auto ops = PaintRecorder::record (tooltip);
    const auto rects = PaintRecorder::only (ops, PaintRecorder::Kind::rect);
    // The order is the reverse of the rounded case, where the outline comes first and the fill
    // goes over it.
    ASSERT_EQ (rects.size(), 5u);   // the fill, then the outline's four sides
    EXPECT_EQ (rects[0].area, juce::Rectangle<float> (0, 0, 80, 20));
    EXPECT_EQ (rects[0].colour, tooltip.backgroundColour);
    juce::RectangleList<float> outline;
    for (size_t i = 1; i < rects.size(); ++i)
    {
        EXPECT_EQ (rects[i].colour, tooltip.outlineColour);
        outline.add (rects[i].area);
    }
    EXPECT_EQ (outline.getBounds(), juce::Rectangle<float> (0, 0, 80, 20));
    // The sides together span the whole box but leave its middle free, so the outline is a frame
    // and not a second fill.
    EXPECT_FALSE (outline.containsPoint ({ 40.0f, 10.0f }));
    EXPECT_TRUE (PaintRecorder::only (ops, PaintRecorder::Kind::path).empty());
}

TEST_F (TooltipTest, DrawsItsTextInItsColour)
{
    tooltip.setBounds (0, 0, 80, 20);
    tooltip.setText ("1.00 dB");
    const auto glyphs = PaintRecorder::only (PaintRecorder::record (tooltip), PaintRecorder::Kind::glyph);
    ASSERT_EQ (glyphs.size(), 6u);   // the blank draws nothing
    EXPECT_EQ (glyphs[0].colour, juce::Colour (0xa0000000));
}
