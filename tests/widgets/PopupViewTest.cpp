/*
 * Checks a popup view through its whole life: setup, cutting a frame image into pieces, painting,
 * showing, hiding and resizing. Paint tests go through PaintRecorder, so they compare the fills
 * and images that were asked for, not pixels on a screen. Frame images come from coordinateFrame,
 * whose pixels carry their own coordinates, and sourceOf reads them back to tell where a piece was
 * cut. The fixture sets up the popup with a parent but does not show it, so a test that needs the
 * plate, the child order or a rendered background calls show() first.
 */
#include "tests/widgets/PaintRecorder.h"
#include "tests/widgets/PointerEvents.h"
#include "widgets/THPopupView.h"

#include <gtest/gtest.h>

namespace
{
/** A frame whose every pixel tells where it came from: red = x, green = y. */
juce::Image coordinateFrame (int w, int h)
{
    // Each coordinate has one 8-bit channel, so pixels are distinct only up to 256 x 256. Full
    // alpha matters as well: ARGB images store premultiplied colours, and a lower alpha would
    // round the coordinates.
    juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) x, (juce::uint8) y, (juce::uint8) 7, (juce::uint8) 255));
    return image;
}

/** Where a piece was cut from the frame and how big it is. */
juce::Rectangle<int> sourceOf (const juce::Image& piece)
{
    // A missing piece becomes the empty rectangle, so comparing it with a real cut fails cleanly
    // instead of reading a pixel that is not there.
    if (piece.isNull())
        return {};

    // Holds only for pieces cut without scaling. A strip whose first pixel has red 19 and green 0
    // was cut at (19, 0).
    const auto origin = piece.getPixelAt (0, 0);
    return { origin.getRed(), origin.getGreen(), piece.getWidth(), piece.getHeight() };
}

struct CountingHideListener : THPopupView::HideListener
{
    void popupHidden (THPopupView* p) override { ++count; last = p; }
    int count = 0;
    THPopupView* last = nullptr;
};

// Gives each test a fresh popup of 100 x 60 at (20, 30), set up for a 300 x 200 parent but not yet
// added to it.
class PopupViewTest : public ::testing::Test
{
protected:
    PopupViewTest()
    {
        parent.setBounds (0, 0, 300, 200);
        popup.setupPopup (&parent, {}, juce::Colour (0x40000000));
        popup.setBounds (20, 30, 100, 60);
    }

    // Declared before the popup, so it is destroyed after it: the popup keeps a plain pointer to
    // its parent.
    juce::Component parent;
    THPopupView popup;
};
} // namespace

TEST_F (PopupViewTest, SetupGivesTheDocumentedStart)
{
    EXPECT_EQ (popup.background.fillColour, juce::Colour (0x00000000));
    EXPECT_EQ (popup.background.delegate, &popup);
    EXPECT_EQ (popup.parent, &parent);
    EXPECT_EQ (popup.hideListener, nullptr);
    EXPECT_EQ (popup.plate.delegate, &popup);
    EXPECT_EQ (popup.plate.colour, juce::Colour (0x40000000));
    EXPECT_TRUE (popup.withPlate);

    // No frame: the flat centre colour and the corner size owners inset by.
    EXPECT_FALSE (popup.hasFrame);
    EXPECT_EQ (popup.cornerSize, 5.0f);
    EXPECT_EQ (popup.centreColour, juce::Colour (0xff202020));

    // Without a frame the whole background is a single operation in the flat centre colour.
    const auto ops = PaintRecorder::recordDrawing ([this] (juce::Graphics& g) { popup.paintBackground (g, 100, 60); });
    ASSERT_EQ (ops.size(), 1u);
    EXPECT_EQ (ops[0].colour, juce::Colour (0xff202020));
}

TEST_F (PopupViewTest, FramesOfEvenAndOddSizeCutTheSamePieces)
{
    // Halving 41 as an integer gives 20, the same as for 40, so the larger frame's last row and
    // column belong to no piece.
    for (int size : { 40, 41 })
    {
        const auto frame = coordinateFrame (size, size);
        popup.setFrameImage (frame);

        EXPECT_TRUE (popup.hasFrame);
        // Half the 20-pixel corner piece, so that a corner is painted at half its pixel size.
        EXPECT_EQ (popup.cornerSize, 10.0f) << size;
        EXPECT_EQ (sourceOf (popup.frameTopLeft),     juce::Rectangle<int> (0, 0, 20, 20)) << size;
        // The left strip takes rows 18 and 19, while the right strip below takes rows 19 and 20;
        // the two are not mirror images.
        EXPECT_EQ (sourceOf (popup.frameLeft),        juce::Rectangle<int> (0, 18, 20, 2)) << size;
        EXPECT_EQ (sourceOf (popup.frameBottomLeft),  juce::Rectangle<int> (0, 20, 20, 20)) << size;
        EXPECT_EQ (sourceOf (popup.frameTop),         juce::Rectangle<int> (19, 0, 2, 20)) << size;
        EXPECT_EQ (sourceOf (popup.frameBottom),      juce::Rectangle<int> (19, 20, 2, 20)) << size;
        EXPECT_EQ (sourceOf (popup.frameTopRight),    juce::Rectangle<int> (20, 0, 20, 20)) << size;
        EXPECT_EQ (sourceOf (popup.frameRight),       juce::Rectangle<int> (20, 19, 20, 2)) << size;
        EXPECT_EQ (sourceOf (popup.frameBottomRight), juce::Rectangle<int> (20, 20, 20, 20)) << size;
        EXPECT_EQ (popup.centreColour, frame.getPixelAt (20, 20)) << size;
    }
}

TEST_F (PopupViewTest, TinyFramesGiveNullPiecesAndPaintWithoutThem)
{
    // Half of 1 is 0 in integers, so the corner pieces have no size and come out null, and the
    // centre colour is read from pixel (0, 0).
    popup.setFrameImage (coordinateFrame (1, 1));
    EXPECT_EQ (popup.cornerSize, 0.0f);
    EXPECT_TRUE (popup.frameTopLeft.isNull());
    EXPECT_TRUE (popup.frameBottomRight.isNull());
    EXPECT_EQ (popup.centreColour, coordinateFrame (1, 1).getPixelAt (0, 0));

    const auto ops = PaintRecorder::recordDrawing ([this] (juce::Graphics& g) { popup.paintBackground (g, 100, 60); });
    // With a corner size of 0 the centre is not inset and covers the full area.
    EXPECT_EQ (PaintRecorder::only (ops, PaintRecorder::Kind::rect).back().area, juce::Rectangle<float> (0, 0, 100, 60));

    // A null image afterwards keeps the pieces and the colour, and ends the frame.
    popup.setFrameImage (coordinateFrame (40, 40));
    popup.setFrameImage ({});
    // The flag, not the validity of a piece, tells whether a frame is in use.
    EXPECT_FALSE (popup.hasFrame);
    EXPECT_EQ (popup.cornerSize, 5.0f);
    EXPECT_TRUE (popup.frameTopLeft.isValid());
}

TEST_F (PopupViewTest, FramePiecesPaintIntoTheirRectangles)
{
    popup.setFrameImage (coordinateFrame (40, 40));
    const auto ops = PaintRecorder::recordDrawing ([this] (juce::Graphics& g) { popup.paintBackground (g, 100, 60); });
    const auto images = PaintRecorder::only (ops, PaintRecorder::Kind::image);

    // Clockwise from the top left. The loop compares by index, so the order of painting is checked
    // too.
    const juce::Image* order[] = { &popup.frameTopLeft, &popup.frameTop, &popup.frameTopRight, &popup.frameRight,
                                   &popup.frameBottomRight, &popup.frameBottom, &popup.frameBottomLeft, &popup.frameLeft };
    // Corners are 10 x 10, which leaves edges of 100 - 2 * 10 = 80 across and 60 - 2 * 10 = 40
    // down.
    const juce::Rectangle<float> areas[] = { { 0, 0, 10, 10 }, { 10, 0, 80, 10 }, { 90, 0, 10, 10 }, { 90, 10, 10, 40 },
                                             { 90, 50, 10, 10 }, { 10, 50, 80, 10 }, { 0, 50, 10, 10 }, { 0, 10, 10, 40 } };

    // Stops the test here on a wrong count, since the loop would otherwise index past the end.
    ASSERT_EQ (images.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
    {
        // Images compare equal only when they share the same pixel data, so a lookalike copy would
        // not pass.
        EXPECT_EQ (images[i].image, *order[i]) << i;
        EXPECT_EQ (images[i].area, areas[i]) << i;
    }

    const auto centre = PaintRecorder::only (ops, PaintRecorder::Kind::rect);
    ASSERT_EQ (centre.size(), 1u);
    EXPECT_EQ (centre[0].area, juce::Rectangle<float> (10, 10, 80, 40));
    EXPECT_EQ (centre[0].colour, popup.centreColour);
}

TEST_F (PopupViewTest, ShowPutsPlateAndPopupInFrontOnceAndRendersEachTime)
{
    // Added before show(), so it takes index 0 and the plate and popup have to land above it.
    juce::Component sibling;
    parent.addAndMakeVisible (sibling);

    popup.show();
    ASSERT_EQ (parent.getNumChildComponents(), 3);
    EXPECT_EQ (parent.getChildComponent (1), &popup.plate);
    EXPECT_EQ (parent.getChildComponent (2), &popup);
    EXPECT_TRUE (popup.isVisible() && popup.plate.isVisible());
    EXPECT_EQ (popup.plate.getBounds(), parent.getLocalBounds());
    const auto* firstRender = popup.background.dynamicImage.get();
    ASSERT_NE (firstRender, nullptr);
    // The render has twice the popup's size in each direction: 100 x 60 becomes 200 x 120.
    EXPECT_EQ (popup.background.dynamicImage->width, 200);
    EXPECT_EQ (popup.background.dynamicImage->height, 120);

    // Showing again must neither add the children twice nor change their order.
    popup.show();
    EXPECT_EQ (parent.getNumChildComponents(), 3);
    EXPECT_EQ (parent.getChildComponent (2), &popup);
    EXPECT_NE (popup.background.renderedImage, nullptr);
    // A pointer into the dynamic image, so it is valid only as long as that object lives.
    EXPECT_EQ (popup.background.renderedImage, &popup.background.dynamicImage->image);
}

TEST_F (PopupViewTest, PlateClickHidesOnceAndTellsTheListenerOnce)
{
    CountingHideListener listener;
    popup.hideListener = &listener;
    popup.show();

    // A point on the plate but outside the popup, which spans 20 to 120 across and 30 to 90 down.
    pointer::click (popup.plate, 250.0f, 150.0f);
    EXPECT_EQ (popup.getParentComponent(), nullptr);
    EXPECT_EQ (popup.plate.getParentComponent(), nullptr);
    EXPECT_EQ (listener.count, 1);
    EXPECT_EQ (listener.last, &popup);

    // The popup has already left its parent, so this second call must not notify again.
    popup.hide();
    EXPECT_EQ (listener.count, 1);

    // Hiding leaves the visible flags alone; the next show adds both again.
    EXPECT_TRUE (popup.isVisible());
    popup.show();
    EXPECT_EQ (parent.getNumChildComponents(), 2);
}

TEST_F (PopupViewTest, PlateFollowsTheParentOnlyWhenThePopupIsResized)
{
    popup.show();
    // A change of the parent alone leaves the plate at its old size.
    parent.setSize (400, 250);
    EXPECT_EQ (popup.plate.getBounds(), juce::Rectangle<int> (0, 0, 300, 200));

    // The width must really change here, because JUCE calls resized() only for a new size. The
    // plate then takes the parent's current bounds.
    popup.setSize (120, 60);
    EXPECT_EQ (popup.plate.getBounds(), juce::Rectangle<int> (0, 0, 400, 250));
}

TEST_F (PopupViewTest, PaintsItsRenderedBackgroundStretched)
{
    popup.setFrameImage (coordinateFrame (40, 40));
    // The frame is set first so that the render made by show() contains it.
    popup.show();
    const auto images = PaintRecorder::only (PaintRecorder::record (popup), PaintRecorder::Kind::image);
    ASSERT_EQ (images.size(), 1u);
    EXPECT_EQ (images[0].image, *popup.background.renderedImage);
    // The 200 x 120 render is drawn at half scale to fill the popup's own bounds.
    EXPECT_EQ (images[0].area, juce::Rectangle<float> (0, 0, 100, 60));

    // The render holds the frame: its top-left corner pixel is the frame's.
    EXPECT_EQ (popup.background.renderedImage->getPixelAt (0, 0), coordinateFrame (40, 40).getPixelAt (0, 0));
}

// With no parent set, show() has nothing to add the popup to, and a resize has no bounds to give
// the plate.
TEST (PopupViewWithoutSetupTest, ShowHideAndResizeDoNothingHarmful)
{
    THPopupView popup;
    EXPECT_EQ (popup.cornerSize, 5.0f);
    popup.show();
    EXPECT_EQ (popup.getParentComponent(), nullptr);
    popup.hide();
    popup.setSize (50, 40);
    EXPECT_EQ (popup.plate.getBounds(), juce::Rectangle<int>());
}
