/*
 * Steps a star animation by hand and checks where its stars are, what they repaint and what is
 * painted. The fixture sets up one visible canvas, and most tests add stars to it, call
 * advanceAnimation a known number of times, then read the public star list or the recorded
 * painting. No timer is involved, so positions follow from a star's speed times its steps.
 * Pictures are absent until loadPictures runs, and tests that depend on them must call it before
 * adding stars. Expected numbers are worked out from the fixture's size, offset and tine foot, so
 * changing those shifts many tests.
 */
#include "editor/StarCanvas.h"
#include "tests/editor/EditorTestSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace editortest;

namespace
{
class StarCanvasTest : public GuiTest
{
protected:
    StarCanvasTest()
    {
        // The height matters: rising stars start at y 583, and falling ones leave relative to it.
        canvas.setBounds (0, 17, 880, 583);
        canvas.setVisible (true);
        // Painting adds this to a star's x, so a star at 100 appears around pixel 126, while
        // canvas.stars keeps the plain 100.
        canvas.xOffset = 26;
    }

    /** Star pictures k + 1 of 8 (k + 1) x 40 pixels, so each is known by its
        width. */
    void loadPictures()
    {
        std::map<std::string, juce::Image> pictures;
        for (int k = 0; k < StarCanvas::numStarImages; ++k)
            pictures["lw_star_" + std::to_string (k + 1) + ".png"] = solidImage (8 * (k + 1), 40, juce::Colours::gold);

        TestArchive archive (pictures);
        canvas.loadImages (archive.get());
    }

    // The default velocity of 70 picks the third picture, 24 pixels wide. All stars go to tine 0
    // unless told otherwise, so they count together towards the limit per tine.
    void addFalling (float x, juce::uint8 velocity = 70, float trailLength = 200.0f, int tine = 0)
    {
        canvas.addStar (tine, { x, 213.0f }, velocity, trailLength, false, 0.0);
    }

    // Uses the longest trail, 276, and the same tine 0 and foot at y 213 as the falling stars.
    void addRising (float x, double riseSeconds, juce::uint8 velocity = 70)
    {
        canvas.addStar (0, { x, 213.0f }, velocity, 276.0f, true, riseSeconds);
    }

    StarCanvas canvas;
};
} // namespace

TEST_F (StarCanvasTest, TrailLengthAndRiseTimeFollowTheNote)
{
    // Notes at or below 31 share the longest trail and notes at or above 96 the shortest, so 20
    // and 110 show the clamping at both ends.
    EXPECT_EQ (getStarTrailLength (31), 276.0f);
    EXPECT_EQ (getStarTrailLength (20), 276.0f);
    EXPECT_EQ (getStarTrailLength (96), 128.0f);
    EXPECT_EQ (getStarTrailLength (110), 128.0f);
    // Between the ends the length falls off with a square: for note 63, (33 / 65) squared is about
    // 0.258, which gives about 166 pixels.
    EXPECT_NEAR (getStarTrailLength (63), std::pow (1.0f - 32.0f / 65.0f, 2.0f) * 148.0f + 128.0f, 1e-4f);

    // The 57 is 127 - 70: a harder strike rises faster, down to 0.8 of the note's time at 127 and
    // the full time at 0. Here the factor is about 0.89, so about 4.18 seconds.
    EXPECT_NEAR (getStarRiseSeconds (31, 70), 4.7f * (0.8f + 0.2f * 57.0f / 127.0f), 1e-5f);
    EXPECT_NEAR (getStarRiseSeconds (96, 127), 0.7f * 0.8f, 1e-6f);
    EXPECT_NEAR (getStarRiseSeconds (96, 0), 0.7f, 1e-6f);
    EXPECT_NEAR (getStarRiseSeconds (10, 127), 4.7f * 0.8f, 1e-5f);
}

TEST_F (StarCanvasTest, VelocityChoosesThePicture)
{
    loadPictures();
    // Both sides of each threshold are listed, so an off-by-one in a comparison shows. 255 lies
    // beyond the MIDI range and must still give the last picture.
    const std::pair<juce::uint8, int> bands[] = { { 0, 0 },   { 30, 0 },   { 31, 1 },   { 60, 1 },  { 61, 2 },
                                                  { 90, 2 },  { 91, 3 },   { 100, 3 },  { 101, 4 }, { 115, 4 },
                                                  { 116, 5 }, { 127, 5 },  { 255, 5 } };

    for (const auto& [velocity, picture] : bands)
    {
        addFalling (100.0f, velocity);
        // Compares addresses: a star points into starImages rather than holding a picture of its
        // own. back() is the star just added, as new ones go to the end.
        EXPECT_EQ (canvas.stars.back().image, &canvas.starImages[picture]) << "velocity " << (int) velocity;
        EXPECT_EQ (canvas.stars.back().image->getWidth(), 8 * (picture + 1));
    }
}

TEST_F (StarCanvasTest, ARisingStarClimbsToItsTineAndIsRemovedThere)
{
    addRising (100.0f, 2.0);
    ASSERT_EQ (canvas.stars.size(), 1);
    EXPECT_EQ (canvas.stars[0].y, 583.0f);
    // The speed covers 583 - 213 plus 30 more pixels, 400 in all, in 2 seconds of 60 steps each:
    // about 3.33 pixels a step.
    EXPECT_NEAR (canvas.stars[0].speed, 400.0f / 2.0f / 60.0f, 1e-5f);

    int steps = 0;
    float lastY = canvas.stars[0].y;
    // The step limit ends the loop if a star never arrives, so the test fails instead of hanging.
    while (! canvas.stars.empty() && steps < 1000)
    {
        lastY = canvas.stars[0].y;
        canvas.advanceAnimation();
        ++steps;
    }

    // Removed in the step that brought it to 213 or above, not before.
    EXPECT_GT (lastY, 213.0f);
    // The slack allows for rounding that builds up as y is reduced step by step.
    EXPECT_LE (lastY - 400.0f / 120.0f, 213.0001f);
    // Only 370 of the 400 pixels lie above the foot, and 370 / 3.33 is 111. The tolerance of one
    // step covers a last step that rounds to either side of 213.
    EXPECT_NEAR (steps, 111, 1);
}

TEST_F (StarCanvasTest, ARisingStarStartsNoHigherThan20)
{
    // A canvas 12 pixels high would start the star at y 12, so the lower limit of 20 takes over.
    canvas.setSize (880, 12);
    canvas.addStar (0, { 100.0f, 5.0f }, 70, 200.0f, true, 1.0);
    EXPECT_EQ (canvas.stars[0].y, 20.0f);
    // The distance is counted from the raised start, not from the canvas height: 45 pixels in 60
    // steps, or 0.75 a step.
    EXPECT_NEAR (canvas.stars[0].speed, (20.0f - 5.0f + 30.0f) / 60.0f, 1e-5f);
}

TEST_F (StarCanvasTest, RiseTimesThatAreNoPositiveNumberArriveInOneStep)
{
    // Infinity would give a speed of 0, and 1e-300, although positive, a speed too large for a
    // float. Either would break the checks below just as zero, a negative value or NaN could.
    for (const double riseSeconds : { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(), 1e-300 })
    {
        addRising (100.0f, riseSeconds);
        EXPECT_TRUE (std::isfinite (canvas.stars.back().speed)) << riseSeconds;
        EXPECT_GT (canvas.stars.back().speed, 0.0f) << riseSeconds;
        // One step must empty the list, which also makes back() in the next round the star just
        // added.
        canvas.advanceAnimation();
        EXPECT_TRUE (canvas.stars.empty()) << riseSeconds;
    }
}

TEST_F (StarCanvasTest, AFallingStarLeavesOnceItAndItsLineAreBelowTheCanvas)
{
    loadPictures(); // 40 pixels high
    addFalling (100.0f);
    // The rate of fall is fixed, with no rise time involved. From 213 to beyond 843 takes about
    // 700 steps.
    EXPECT_EQ (canvas.stars[0].speed, 0.9f);

    float lastY = 0.0f;
    while (! canvas.stars.empty())
    {
        lastY = canvas.stars[0].y;
        canvas.advanceAnimation();
    }

    // Removed once y - 20 - 200 > 583 + 40.
    EXPECT_LE (lastY - 20.0f - 200.0f, 623.0f);
    // Together with the check before it this pins the removal to a single step: the last position
    // seen was still allowed, and one more step of 0.9 was not.
    EXPECT_GT (lastY + 0.9f - 20.0f - 200.0f, 623.0f);
}

TEST_F (StarCanvasTest, WithoutPicturesAFallingStarLeavesOnceItsLineIsBelow)
{
    addFalling (100.0f);

    float lastY = 0.0f;
    while (! canvas.stars.empty())
    {
        lastY = canvas.stars[0].y;
        canvas.advanceAnimation();
    }

    // With no picture there is no picture height to wait for, so the limit is 783 instead of 843:
    // the star goes once the top of its 200 pixel line has passed the bottom edge.
    EXPECT_LE (lastY - 200.0f, 583.0f);
    EXPECT_GT (lastY + 0.9f - 200.0f, 583.0f);
}

TEST_F (StarCanvasTest, RemovalKeepsTheOthersInOrder)
{
    // Rise times of 0 make the second and fourth stars leave in the same step, so removal has to
    // cope with gaps between survivors. All five share tine 0, so this needs maxStarsPerTine to be
    // at least five.
    addFalling (10.0f);
    addRising (20.0f, 0.0);
    addFalling (30.0f);
    addRising (40.0f, 0.0);
    addFalling (50.0f);

    canvas.advanceAnimation();
    ASSERT_EQ (canvas.stars.size(), 3);
    EXPECT_EQ (canvas.stars[0].x, 10.0f);
    EXPECT_EQ (canvas.stars[1].x, 30.0f);
    EXPECT_EQ (canvas.stars[2].x, 50.0f);
}

TEST_F (StarCanvasTest, EachStepRepaintsWhereTheStarsWereAndAreAndNothingElse)
{
    loadPictures();
    addFalling (100.0f, 10); // 8 pixels wide
    addFalling (300.0f, 127); // 48 pixels wide
    addRising (500.0f, 2.0);
    addRising (500.0f, 3.0);  // the same tine's column
    // Spreads the stars out: the falling ones reach y 240, while the rising ones, at different
    // speeds, come to about 483 and 516.
    for (int step = 0; step < 30; ++step)
        canvas.advanceAnimation();

    std::vector<juce::Rectangle<int>> repainted;
    EXPECT_EQ (countStaleAfter (canvas, [this] { canvas.advanceAnimation(); }, repainted), 0);
    ASSERT_FALSE (repainted.empty());

    // Narrow columns, not the strip between them.
    int covered = 0;
    for (const auto& area : repainted)
    {
        // The widest picture is 48 pixels, and 6 more are allowed as margin. One area joining the
        // stars at 100 and 300 would be far wider.
        EXPECT_LE (area.getWidth(), 48 + 6) << area.toString();
        covered += area.getWidth() * area.getHeight();
    }
    // Caps the total as well, at a quarter of the canvas below y 191, since many narrow areas
    // could still add up to a large repaint.
    EXPECT_LT (covered, canvas.getWidth() * (canvas.getHeight() - 191) / 4);
}

TEST_F (StarCanvasTest, AStarThatLeavesIsRepaintedAway)
{
    loadPictures();
    addRising (200.0f, 2.0);
    // Stops just short of the foot, near y 219.7, so that only a few steps remain before removal.
    while (canvas.stars.size() == 1 && canvas.stars[0].y > 220.0f)
        canvas.advanceAnimation();
    ASSERT_EQ (canvas.stars.size(), 1);

    std::vector<juce::Rectangle<int>> repainted;
    // The last step takes the star out of the list, yet the place where it was last drawn must
    // still be repainted.
    EXPECT_EQ (countStaleAfter (canvas, [this] { while (! canvas.stars.empty()) canvas.advanceAnimation(); }, repainted), 0);
}

TEST_F (StarCanvasTest, AStarWithoutPictureStillRepaintsItsLine)
{
    auto& repaints = recordRepaints (canvas);
    addFalling (100.0f);
    canvas.advanceAnimation();

    ASSERT_EQ (repaints.areas.size(), 1u);
    // The line hangs from just above the tine's foot down to the star.
    const auto lineColumn = juce::Rectangle<int> (26 + 99, 210, 2, 4);
    // Pixel 125 is one left of the line's column at 126, so the area must reach slightly beyond
    // the line on that side.
    EXPECT_TRUE (repaints.areas[0].contains (lineColumn)) << repaints.areas[0].toString();
}

TEST_F (StarCanvasTest, NoStarsMeansNoStepAtAll)
{
    auto& repaints = recordRepaints (canvas);
    // A value other than zero, so that both an advance and a reset would be noticed.
    canvas.twinklePhase = 1.0f;
    canvas.advanceAnimation();
    EXPECT_EQ (canvas.twinklePhase, 1.0f);
    EXPECT_TRUE (repaints.areas.empty());

    addFalling (100.0f);
    // A hidden canvas stands still even with a star in it: neither the star nor the phase moves.
    canvas.setVisible (false);
    canvas.advanceAnimation();
    EXPECT_EQ (canvas.stars[0].y, 213.0f);
    EXPECT_EQ (canvas.twinklePhase, 1.0f);
}

TEST_F (StarCanvasTest, TwinklePhaseStaysWithinOnePeriod)
{
    // A million seconds of rise keeps the star in place for all 100 steps. Without a star the
    // phase would not advance.
    addRising (100.0f, 1.0e6);
    for (int step = 0; step < 100; ++step)
        canvas.advanceAnimation();

    EXPECT_GE (canvas.twinklePhase, 0.0f);
    EXPECT_LT (canvas.twinklePhase, juce::MathConstants<float>::twoPi);
    // Each step adds 0.5, so 100 steps make 50 radians. The sines are compared because the stored
    // phase has been wrapped, to about 6.02.
    EXPECT_NEAR (std::sin (canvas.twinklePhase), std::sin (50.0), 1e-4);
}

TEST_F (StarCanvasTest, AFallingStarsLineStartsThreePixelsLongAndGrows)
{
    juce::Image image;
    // The half pixel puts the one-pixel line exactly on column 126 (26 + 100.5 - 0.5), so no
    // neighbouring column is partly covered.
    addFalling (100.5f);

    auto record = recordPaint (canvas, image);
    ASSERT_EQ (record->fills.size(), 1u);
    expectRectangle (record->fills[0].area, { 26.0f + 100.0f, 210.0f, 1.0f, 3.0f });
    ASSERT_TRUE (record->fills[0].fill.isGradient());
    // The gradient starts a full trail length above the star, 213 - 200, although the line itself
    // is cut off at 210. That is why the visible part of a new star's line is faint.
    EXPECT_EQ (record->fills[0].fill.gradient->point1.y, 13.0f);
    EXPECT_EQ (record->fills[0].fill.gradient->getColour (0).getARGB(), 0xb39fa8a7u);
    EXPECT_EQ (record->fills[0].fill.gradient->getColour (1).getARGB(), 0x009fa8a7u);

    for (int step = 0; step < 100; ++step)
        canvas.advanceAnimation();

    // y = 303: the line runs from 3 pixels above the tine down to the star,
    // fading towards it.
    record = recordPaint (canvas, image);
    // After 90 pixels of falling the trail would start at 103. It is still cut at 210, leaving 93
    // pixels.
    expectRectangle (record->fills[0].area, { 126.0f, 210.0f, 1.0f, 303.0f - 210.0f }, 1e-3f);
    EXPECT_GT (image.getPixelAt (126, 220).getAlpha(), image.getPixelAt (126, 290).getAlpha());
    EXPECT_GT (image.getPixelAt (126, 290).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (126, 208).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (127, 250).getAlpha(), 0);
}

TEST_F (StarCanvasTest, ARisingStarsLineShortensAsItArrives)
{
    juce::Image image;
    addRising (100.5f, 1.0);

    auto record = recordPaint (canvas, image);
    // At the start the whole trail fits below the cut at 210: its top is at 583 - 276 = 307.
    expectRectangle (record->fills[0].area, { 126.0f, 583.0f - 276.0f, 1.0f, 276.0f });

    // From y 300 the full trail would reach up to 24, so the cut at 210 now decides its length,
    // and the line shrinks as y approaches the foot.
    while (canvas.stars[0].y > 300.0f)
        canvas.advanceAnimation();

    const auto y = canvas.stars[0].y;
    record = recordPaint (canvas, image);
    expectRectangle (record->fills[0].area, { 126.0f, 210.0f, 1.0f, y - 210.0f }, 1e-3f);
}

TEST_F (StarCanvasTest, PicturesAreDrawnAtHalfSizeCentredOnTheStar)
{
    loadPictures();
    juce::Image image;
    addFalling (100.0f, 127); // 48 x 40

    const auto record = recordPaint (canvas, image);
    ASSERT_EQ (record->pictures.size(), 1u);
    expectRectangle (record->pictures[0].area, { 126.0f - 12.0f, 213.0f - 10.0f, 24.0f, 20.0f });
    EXPECT_EQ (image.getPixelAt (126, 213).getARGB(), juce::Colours::gold.getARGB());
    // The picture covers columns 114 to 137 and rows 203 to 222, so this pixel and the next one
    // checked lie just outside. Neither is on the line, which ends at the star.
    EXPECT_EQ (image.getPixelAt (126 - 13, 213).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (126, 213 + 11).getAlpha(), 0);
}

TEST_F (StarCanvasTest, TwinkleDimsThePicturesWhileTheWheelIsUp)
{
    loadPictures();
    juce::Image image;
    addFalling (100.0f, 127);

    canvas.twinkleAmount = 1.0f;
    canvas.twinklePhase = juce::MathConstants<float>::halfPi;
    auto record = recordPaint (canvas, image);
    EXPECT_NEAR (record->pictures[0].opacity, 0.75f, 1.0f / 255.0f); // kept in 8 bits
    // 0.75 of 255 is 191, seen through a picture that is itself opaque.
    EXPECT_NEAR (image.getPixelAt (126, 213).getAlpha(), 191, 1);
    // Painting itself lowers the amount by 0.01 each time, so the number of paints in this test
    // matters.
    EXPECT_NEAR (canvas.twinkleAmount, 0.99f, 1e-6f);

    // Less than one paint's decrease, so the next paint uses it up, and the one after that draws
    // at full opacity.
    canvas.twinkleAmount = 0.005f;
    recordPaint (canvas, image);
    EXPECT_LE (canvas.twinkleAmount, 0.0f);

    record = recordPaint (canvas, image);
    EXPECT_EQ (record->pictures[0].opacity, 1.0f);
    EXPECT_EQ (image.getPixelAt (126, 213).getAlpha(), 255);
    // Painting leaves the phase alone. It moves only in advanceAnimation, which this test never
    // calls.
    EXPECT_EQ (canvas.twinklePhase, juce::MathConstants<float>::halfPi);
}

TEST_F (StarCanvasTest, TheCanvasLetsTheMouseThrough)
{
    TestArchive noPictures ({});
    canvas.loadImages (noPictures.get());

    // Both start as true, so the checks pass only if the call really writes false.
    bool interceptsSelf = true, interceptsChildren = true;
    canvas.getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    EXPECT_FALSE (interceptsSelf);
    EXPECT_FALSE (interceptsChildren);
}

TEST_F (StarCanvasTest, EachTineKeepsItsNewestStarsInTheOrderTheyCame)
{
    constexpr int cap = StarCanvas::maxStarsPerTine;
    const struct
    {
        int tines, strikesEach;
    } cases[] = { { 1, 1 }, { 1, cap }, { 1, cap + 1 }, { 1, 100 }, { StarCanvas::numTines, 1 },
                  { StarCanvas::numTines, 100 } };

    for (const auto& c : cases)
    {
        // The canvas is shared by all cases, so stars left from the last one would spoil the
        // counts.
        canvas.stars.removeIf ([] (const auto&) { return true; });

        // Round after round over the tines; each star known by its line's length.
        int made = 0;
        for (int strike = 0; strike < c.strikesEach; ++strike)
            for (int tine = 0; tine < c.tines; ++tine)
                addFalling (10.0f * (float) tine, 70, (float) made++, tine);

        // A tine struck up to cap times loses nothing. Beyond that it keeps just its last cap
        // strikes.
        const int keptRounds = std::min (c.strikesEach, cap);
        ASSERT_EQ (canvas.stars.size(), c.tines * keptRounds) << c.tines << " x " << c.strikesEach;

        // The tines are struck in turn, so whole early rounds are dropped and the survivors are
        // numbered without gaps. With one tine and cap + 1 strikes, star 0 goes and the list
        // starts at 1.
        int expected = c.tines * (c.strikesEach - keptRounds);
        for (const auto& star : canvas.stars)
            EXPECT_EQ (star.trailLength, (float) expected++) << c.tines << " x " << c.strikesEach;
    }
}

TEST_F (StarCanvasTest, AStarOutsideTheCombIsNotShown)
{
    // Valid tines run from 0 to numTines - 1. These are the nearest values outside on either side.
    addFalling (10.0f, 70, 200.0f, -1);
    addFalling (10.0f, 70, 200.0f, StarCanvas::numTines);
    EXPECT_TRUE (canvas.stars.empty());
}

TEST_F (StarCanvasTest, TheStarATineLetsGoIsRepaintedAway)
{
    // The oldest far below the others, so that nothing else repaints its place.
    loadPictures();
    addFalling (100.0f);
    // 300 steps of 0.9 bring the star to about y 483, well away from the foot where the later ones
    // appear.
    for (int step = 0; step < 300; ++step)
        canvas.advanceAnimation();
    // Starts at 1 because the old star already counts, so the tine ends up exactly full and the
    // next strike pushes that star out.
    for (int i = 1; i < StarCanvas::maxStarsPerTine; ++i)
    {
        addFalling (100.0f);
        canvas.advanceAnimation();
    }

    std::vector<juce::Rectangle<int>> repainted;
    EXPECT_EQ (countStaleAfter (canvas, [this] { addFalling (100.0f); canvas.advanceAnimation(); }, repainted), 0);
    EXPECT_EQ (canvas.stars.size(), StarCanvas::maxStarsPerTine);
}
