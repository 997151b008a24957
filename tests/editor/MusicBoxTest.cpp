/*
 * Feeds made-up mouse events, strikes and animation ticks straight to a music box and checks the
 * notes it reports, the state of its tines and the pixels it paints. Notes travel from a press or
 * drag through the onNote callback into a list kept by the fixture, and the expected ones follow
 * note = tine index + 31. A press must come first in a gesture, since later drags strike only if
 * it landed on a tine, and a release ends the gesture. Time is stepped by hand: a strike sets a
 * tine's phase to zero and calls to advanceAnimation move it on until the tine rests.
 */
#include "editor/MusicBox.h"
#include "tests/editor/EditorTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace editortest;

namespace
{
struct PlayedNote
{
    int note;
    juce::Point<float> position;
};

class MusicBoxTest : public GuiTest
{
protected:
    MusicBoxTest()
    {
        box.setBounds (26, 17, 828, 230);
        box.setVisible (true);
        box.onNote = [this] (int note, juce::Point<float> position) { played.push_back ({ note, position }); };
    }

    void press (int x, int y) { box.mouseDown (mouseEvent (box, { (float) x, (float) y })); }
    // Hands over pressPosition as the place where the gesture began, so a test that presses
    // elsewhere has to set that field to the same point first.
    void drag (int x, int y) { box.mouseDrag (mouseEvent (box, { (float) x, (float) y }, pressPosition)); }
    void release() { box.mouseUp (mouseEvent (box, pressPosition)); }

    /** Drags pixel by pixel along y = 150 from x0 to x1. */
    void dragAlong (int x0, int x1)
    {
        // The direction is worked out from the two ends, and both are visited: 12 to 10 gives 12,
        // 11, 10. One-pixel steps mean that no tine can be jumped over, unlike in the quick sweeps
        // below.
        for (int x = x0; x0 <= x1 ? x <= x1 : x >= x1; x += (x0 <= x1 ? 1 : -1))
            drag (x, 150);
    }

    std::vector<int> playedNotes() const
    {
        std::vector<int> notes;
        for (const auto& p : played)
            notes.push_back (p.note);
        return notes;
    }

    int centreX (int tine) const { return juce::roundToInt (box.tines[tine].hitArea.getCentreX()); }

    /** Ticks until the tine comes to rest. */
    int ticksUntilRest (int tine)
    {
        int ticks = 0;
        // The cap turns a tine that never comes to rest into a wrong count instead of a test that
        // hangs.
        while (box.tines[tine].struck && ticks < 10000)
        {
            box.advanceAnimation();
            ++ticks;
        }
        return ticks;
    }

    MusicBox box;
    std::vector<PlayedNote> played;
    juce::Point<float> pressPosition { 0.0f, 150.0f };
};
} // namespace

TEST_F (MusicBoxTest, LowestAndHighestTinesReportTheirNoteAndAnchorPoint)
{
    press (6, 150);
    press (centreX (65), 200);

    ASSERT_EQ (played.size(), 2u);
    EXPECT_EQ (played[0].note, 31);
    EXPECT_NEAR (played[0].position.x, 6.334f, 0.0005f);
    EXPECT_EQ (played[0].position.y, 213.0f);
    EXPECT_EQ (played[1].note, 96);
    // The anchor lies in the middle of the tine: 822.693 + 1 + 2.1535 is about 825.85.
    EXPECT_NEAR (played[1].position.x, 822.693f + 1.0f + 4.30701f / 2.0f, 0.0001f);
    EXPECT_EQ (played[1].position.y, 213.0f);

    EXPECT_TRUE (box.tines[0].struck);
    EXPECT_TRUE (box.tines[65].struck);
}

TEST_F (MusicBoxTest, EveryHitAreaEndsAboveTheFootAndGapsSeparateTheTines)
{
    for (int i = 0; i < MusicBox::numTines; ++i)
    {
        const auto& area = box.tines[i].hitArea;
        // The lower edge is exclusive: row 212 still belongs to the tine and row 213, where the
        // anchor lies, does not.
        EXPECT_EQ (box.findTineAt ({ centreX (i), 212 }), i) << "tine " << i;
        EXPECT_EQ (box.findTineAt ({ centreX (i), 213 }), -1) << "tine " << i;
        // Rounding up gives the first whole row inside the area. With a top at 60.4, for example,
        // row 61 would hit and row 60 would miss.
        EXPECT_EQ (box.findTineAt ({ centreX (i), (int) std::ceil (area.getY()) }), i) << "tine " << i;
        EXPECT_EQ (box.findTineAt ({ centreX (i), (int) std::ceil (area.getY()) - 1 }), -1) << "tine " << i;
        EXPECT_EQ (box.tines[i].getAnchorPoint().y, 213.0f);

        if (i + 1 < MusicBox::numTines)
        {
            // The first whole column at or past the right edge. The assertion makes sure that it
            // lies before the next tine, as otherwise there would be no whole pixel in the gap to
            // probe.
            const int gapX = (int) std::ceil (area.getRight());
            ASSERT_LT ((float) gapX, box.tines[i + 1].hitArea.getX()) << "tine " << i;
            EXPECT_EQ (box.findTineAt ({ gapX, 212 }), -1) << "tine " << i;
        }
    }

    press (centreX (30), 213);
    EXPECT_TRUE (played.empty());
}

TEST_F (MusicBoxTest, AGestureThatBeganInAGapPlaysNothing)
{
    // Column 12 lies in a gap, so the press finds no tine. The drag then passes over many tines,
    // and all of them must stay silent until the next press.
    pressPosition = { 12.0f, 150.0f };
    press (12, 150);
    dragAlong (12, 200);
    release();

    EXPECT_TRUE (played.empty());
    EXPECT_EQ (box.lastTine, -1);
}

TEST_F (MusicBoxTest, AGlissandoStrikesEveryTineItCrossesOnce)
{
    pressPosition = { (float) centreX (10), 150.0f };
    press (centreX (10), 150);
    // The drag begins on the pixel of the press. Tine 10 has just sounded there and must not sound
    // twice, so 11 tines give 11 notes, 41 to 51.
    dragAlong (centreX (10), centreX (20));
    release();

    EXPECT_EQ (playedNotes(), (std::vector<int> { 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51 }));
    EXPECT_EQ (box.lastTine, -1);
}

/** Notes from first to last, stepping up or down. */
std::vector<int> noteRun (int first, int last)
{
    std::vector<int> notes;
    // Both ends are included, so noteRun (50, 41) gives ten notes and equal ends give one.
    for (int n = first; first <= last ? n <= last : n >= last; n += (first <= last ? 1 : -1))
        notes.push_back (n);
    return notes;
}

TEST_F (MusicBoxTest, AQuickSweepStrikesEveryTineOnTheWayInOrder)
{
    // A flick across the whole comb reaches the comb as a few events tens of
    // pixels apart; every tine between two of them sounds all the same.
    struct Sweep
    {
        int events, fromTine, toTine, y;
    };

    // The comb is some 820 pixels across. Twenty events are therefore about 41 pixels apart, which
    // is several tines, and three events are about 270 apart. The heights keep to the low part of
    // the comb, where even the short tines are crossed.
    for (const auto& sweep : { Sweep { 20, 0, 65, 200 }, Sweep { 40, 0, 65, 180 }, Sweep { 60, 0, 65, 210 },
                               Sweep { 20, 65, 0, 200 }, Sweep { 3, 0, 65, 205 } })
    {
        SCOPED_TRACE (juce::String (sweep.events) + " events from tine " + juce::String (sweep.fromTine));
        // The sweeps share one box, so the notes of the previous one have to go. The release at
        // the end of each sweep closes its gesture.
        played.clear();
        const int x0 = centreX (sweep.fromTine), x1 = centreX (sweep.toTine);
        pressPosition = { (float) x0, (float) sweep.y };
        press (x0, sweep.y);

        for (int k = 1; k <= sweep.events; ++k)
            drag (x0 + juce::roundToInt ((float) (x1 - x0) * (float) k / (float) sweep.events), sweep.y);

        release();
        EXPECT_EQ (playedNotes(), noteRun (sweep.fromTine + 31, sweep.toTine + 31));
    }
}

TEST_F (MusicBoxTest, AQuickSweepBackStrikesAllButTheTineItTurnedOn)
{
    pressPosition = { (float) centreX (10), 150.0f };
    press (centreX (10), 150);
    drag (centreX (20), 150);
    // Tine 20 was the last one struck when the drag turns, so it is skipped on the way back: 41 to
    // 51 going up, then 50 to 41, 21 notes in all.
    drag (centreX (10), 150);
    release();

    auto expected = noteRun (41, 51);
    for (int note : noteRun (50, 41))
        expected.push_back (note);
    EXPECT_EQ (playedNotes(), expected);
}

TEST_F (MusicBoxTest, AQuickSweepStrikesOnlyTheTinesItsPathCrosses)
{
    // Up and to the right from low on tine 30: the higher tines are shorter,
    // so the path leaves the comb over their tops and the rest stay silent.
    pressPosition = { (float) centreX (30), 205.0f };
    press (centreX (30), 205);
    // The path rises 105 pixels over 30 tines, or 3.5 per tine. It passes tine 40 at about y = 170
    // and tine 54 at about y = 121, and the limits below ask for the last note to fall between
    // these two, 71 to 85.
    drag (centreX (60), 100);
    release();

    const auto climbing = playedNotes();
    // Needed before back(), which is undefined on an empty vector.
    ASSERT_FALSE (climbing.empty());
    // Taking the last note as the end of the run checks that no tine was left out on the way,
    // without fixing exactly where the path leaves the comb.
    EXPECT_EQ (climbing, noteRun (61, climbing.back()));
    EXPECT_GT (climbing.back(), 70);
    EXPECT_LT (climbing.back(), 86);

    // Along the feet of the hit areas, which lie outside them, after a press
    // just above: nothing but the pressed tine.
    played.clear();
    pressPosition = { (float) centreX (0), 212.0f };
    press (centreX (0), 212);
    // Steps straight down first, so that the long drag runs wholly along row 213. A direct line
    // from row 212 would start inside the hit areas and could touch neighbouring tines.
    drag (centreX (0), 213);
    drag (centreX (65), 213);
    release();
    EXPECT_EQ (playedNotes(), (std::vector<int> { 31 }));
}

TEST_F (MusicBoxTest, AQuickSweepThatBeganInAGapPlaysNothing)
{
    const int gapX = (int) std::ceil (box.tines[0].hitArea.getRight());
    pressPosition = { (float) gapX, 200.0f };
    press (gapX, 200);
    // The segment from the gap to tine 40 crosses tines that would sound in a gesture begun on a
    // tine, so filling in skipped tines must depend on the press as well.
    drag (centreX (40), 200);
    drag (centreX (65), 200);
    release();

    EXPECT_TRUE (played.empty());
}

TEST_F (MusicBoxTest, ATineStrikesAgainOnlyAfterAnotherOne)
{
    const int gapRightOf12 = (int) std::ceil (box.tines[12].hitArea.getRight());
    pressPosition = { (float) centreX (12), 150.0f };
    press (centreX (12), 150);
    // Moving into the gap doesn't forget tine 12, so coming back to it is silent. Only after tine
    // 13 has sounded does the same way back through the gap strike tine 12 again.
    drag (gapRightOf12, 150);
    drag (centreX (12), 150);
    EXPECT_EQ (playedNotes(), (std::vector<int> { 43 }));

    drag (centreX (13), 150);
    drag (gapRightOf12, 150);
    drag (centreX (12), 150);
    EXPECT_EQ (playedNotes(), (std::vector<int> { 43, 44, 43 }));

    release();
    // With the gesture over, a stray drag has to be ignored, even onto a tine that has not sounded
    // yet.
    drag (centreX (14), 150);
    EXPECT_EQ (playedNotes(), (std::vector<int> { 43, 44, 43 }));
}

TEST_F (MusicBoxTest, WithoutACallbackAPressStillStrikes)
{
    box.onNote = nullptr;
    press (centreX (5), 150);
    EXPECT_TRUE (box.tines[5].struck);
    EXPECT_EQ (box.tines[5].phase, 0.0f);
}

TEST_F (MusicBoxTest, VibrationEnvelopeIsEightLobesFromRest)
{
    ASSERT_EQ (box.vibrationTableSize, 2048);
    const auto* table = box.vibrationTable.get();
    EXPECT_EQ (table[0], 0.0f);

    int lobes = 0;
    // The first and last entries are left out because each entry is compared with both neighbours.
    for (int j = 1; j + 1 < box.vibrationTableSize; ++j)
    {
        EXPECT_GE (table[j], 0.0f);
        EXPECT_LE (table[j], 1.0f);
        // Strictly above the entry before but only at least equal to the one after, so a peak with
        // two equal samples counts once. The 0.99 limit counts only lobes that reach practically
        // full height.
        if (table[j] > table[j - 1] && table[j] >= table[j + 1] && table[j] > 0.99f)
            ++lobes;
    }
    EXPECT_EQ (lobes, 8);

    // x = 0.25: |sin (2 pi 0.25 3.4)|.
    EXPECT_NEAR (table[512], std::abs (std::sin (2.0 * 0.25 * juce::MathConstants<double>::pi * 3.4)), 1e-6);
}

TEST_F (MusicBoxTest, LowTinesRingLongerAndTheCombGoesQuietAfterwards)
{
    TestArchive noPictures ({});
    box.loadTineImages (noPictures.get());
    EXPECT_EQ (box.tines[0].phaseStep, 0.005f);
    EXPECT_NEAR (box.tines[65].phaseStep, 0.015f, 1e-7f);

    auto& repaints = recordRepaints (box);
    box.tines[0].strike();
    const int ticks = ticksUntilRest (0);
    // A phase that grows by 0.005 per tick reaches 1 after 200 ticks, and at 0.015 after 67. One
    // tick of leeway absorbs the rounding of repeated float additions.
    EXPECT_NEAR (ticks, 200, 1);
    // With a single tine sounding, there is one repaint for each tick until it rests.
    EXPECT_EQ (repaints.areas.size(), (size_t) ticks);

    box.tines[65].strike();
    EXPECT_NEAR (ticksUntilRest (65), 67, 1);
    EXPECT_EQ (box.tines[65].phase, 0.0f);

    repaints.areas.clear();
    for (int tick = 0; tick < 10; ++tick)
        box.advanceAnimation();
    EXPECT_TRUE (repaints.areas.empty());
}

TEST_F (MusicBoxTest, AStrikeRestartsAVibrationUnderWay)
{
    TestArchive noPictures ({});
    box.loadTineImages (noPictures.get());
    box.tines[0].strike();
    // Fifty ticks of 0.005 bring the phase to about 0.25, well under way but far from the end.
    for (int tick = 0; tick < 50; ++tick)
        box.advanceAnimation();
    EXPECT_GT (box.tines[0].phase, 0.2f);

    box.tines[0].strike();
    EXPECT_EQ (box.tines[0].phase, 0.0f);
    // The full 200 ticks are needed again, not the 150 or so that were left before the second
    // strike.
    EXPECT_NEAR (ticksUntilRest (0), 200, 1);
}

namespace
{
// Adds generated pictures to the fixture for the tests that look at painted pixels. They have to
// be loaded before a tine is struck and painted.
class PaintedMusicBoxTest : public MusicBoxTest
{
protected:
    /** Tine pictures of 20 x 40 pixels, opaque in their lower half only, so
        that each stands 20 pixels high on screen. */
    static juce::Image tinePicture()
    {
        juce::Image picture (juce::Image::ARGB, 20, 40, true);
        picture.clear ({ 0, 20, 20, 20 }, juce::Colour (0xff204060));
        return picture;
    }

    static std::map<std::string, juce::Image> allTinePictures()
    {
        std::map<std::string, juce::Image> pictures;
        // The picture names count from 1, while the tines are indexed from 0. All pictures look
        // the same, so the tests can use any tine.
        for (int i = 1; i <= MusicBox::numTines; ++i)
            pictures["lw_spets_" + std::to_string (i) + ".png"] = tinePicture();
        return pictures;
    }

    static bool isClear (juce::Colour c) { return c.getAlpha() == 0; }
};
} // namespace

TEST_F (PaintedMusicBoxTest, HighlightIsTheSilhouetteOfThePicture)
{
    TestArchive archive (allTinePictures());
    box.loadTineImages (archive.get());

    const auto& highlight = box.tines[3].highlightImage;
    ASSERT_TRUE (highlight.isValid());
    EXPECT_EQ (highlight.getBounds(), box.tines[3].image.getBounds());
    // A point in the opaque lower half; (5, 5) further down lies in the transparent upper half and
    // must stay clear.
    const auto lit = highlight.getPixelAt (5, 30);
    EXPECT_EQ (lit.getAlpha(), 0xcc);
    // At alpha 204 the red value 227 is stored as about 182, and reading it back gives 227 or 228.
    EXPECT_NEAR (lit.getRed(), 0xe3, 1); // premultiplied storage rounds
    EXPECT_EQ (lit.getRed(), lit.getBlue());
    EXPECT_EQ (highlight.getPixelAt (5, 5).getAlpha(), 0);
}

TEST_F (PaintedMusicBoxTest, AStruckTineStandsAtFullHeightThenGlowsAndShortens)
{
    TestArchive archive (allTinePictures());
    box.loadTineImages (archive.get());

    // Tine 7's picture is drawn 10 x 20 at (88, 193); its opaque lower half
    // covers y 203 to 213.
    const int x = 93;
    const int glowX = juce::roundToInt (box.tines[7].glowX + 1.0f);
    box.tines[7].strike();

    // At phase zero the envelope is zero, so the picture is neither shortened nor lit: its opaque
    // part fills rows 203 to 212 in its own colour.
    auto painted = paintToImage (box);
    EXPECT_EQ (painted.getPixelAt (x, 212).getARGB(), 0xff204060u);
    EXPECT_EQ (painted.getPixelAt (x, 203).getARGB(), 0xff204060u);
    EXPECT_TRUE (isClear (painted.getPixelAt (glowX, 150)));

    // Near the top of the first lobe the foot is pulled up by almost 3 pixels.
    while (box.tines[7].phase < 0.06f)
        box.advanceAnimation();

    painted = paintToImage (box);
    // Row 150 lies above the picture, which starts at 193, so only the glow can colour it. The
    // checks after it bound the glow at the top and to the right, and find the lifted foot between
    // rows 209 and 212.
    EXPECT_GT (painted.getPixelAt (glowX, 150).getAlpha(), 0);
    EXPECT_TRUE (isClear (painted.getPixelAt (glowX, (int) box.tines[7].hitArea.getY() - 2)));
    EXPECT_TRUE (isClear (painted.getPixelAt (x, 212)));
    EXPECT_FALSE (isClear (painted.getPixelAt (x, 209)));
    EXPECT_TRUE (isClear (painted.getPixelAt (glowX + 30, 150)));
}

TEST_F (PaintedMusicBoxTest, ATickRepaintsTheTinesThatMovedAndNothingElse)
{
    TestArchive archive (allTinePictures());
    box.loadTineImages (archive.get());
    box.tines[7].strike();
    box.tines[40].strike();

    std::vector<juce::Rectangle<int>> repainted;
    for (int tick = 0; tick < 12; ++tick)
        EXPECT_EQ (countStaleAfter (box, [this] { box.advanceAnimation(); }, repainted), 0) << tick;

    // Two areas after twelve ticks: the list describes the last tick only, with one narrow area
    // for each of the two moving tines.
    ASSERT_EQ (repainted.size(), 2u);
    for (const auto& area : repainted)
        EXPECT_LT (area.getWidth(), 20) << area.toString();

    // The tick that brings a tine to rest repaints it at rest.
    box.tines[40].phase = 0.999f;
    EXPECT_EQ (countStaleAfter (box, [this] { box.advanceAnimation(); box.advanceAnimation(); }, repainted), 0);
}

TEST_F (PaintedMusicBoxTest, WithoutPicturesTheGlowFillsTheWholeHitArea)
{
    TestArchive noPictures ({});
    box.loadTineImages (noPictures.get());
    EXPECT_FALSE (box.tines[20].image.isValid());
    EXPECT_FALSE (box.tines[20].highlightImage.isValid());

    box.tines[20].strike();
    for (int tick = 0; tick < 12; ++tick)
        box.advanceAnimation();

    const auto painted = paintToImage (box);
    const int glowX = juce::roundToInt (box.tines[20].hitArea.getCentreX());
    // Row 211 is just above the foot. With no picture standing there, the glow has to reach all
    // the way down, yet not past the foot to row 214.
    EXPECT_GT (painted.getPixelAt (glowX, 211).getAlpha(), 0);
    EXPECT_TRUE (isClear (painted.getPixelAt (glowX, 214)));
}
