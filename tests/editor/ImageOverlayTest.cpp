/*
 * Checks where the two overlays draw their pictures, by recorded area and by pixel, and that they
 * let mouse hits through. Pictures are set directly on the components, at twice their drawn size,
 * and an overlay with an empty picture draws nothing for it.
 */
#include "editor/ImageOverlay.h"
#include "editor/MusicBoxOverlay.h"
#include "tests/editor/EditorTestSupport.h"

using namespace editortest;

namespace
{
class ImageOverlayTest : public GuiTest
{
};
} // namespace

TEST_F (ImageOverlayTest, ThePictureIsStretchedOverTheBounds)
{
    ImageOverlay overlay;
    overlay.setBounds (0, 0, 880, 600);
    overlay.image = solidImage (1760, 1200, juce::Colours::teal);

    juce::Image image;
    const auto record = recordPaint (overlay, image);
    ASSERT_EQ (record->pictures.size(), 1u);
    expectRectangle (record->pictures[0].area, { 0.0f, 0.0f, 880.0f, 600.0f });
    EXPECT_EQ (image.getPixelAt (440, 300).getARGB(), juce::Colours::teal.getARGB());
    EXPECT_EQ (image.getPixelAt (870, 590).getARGB(), juce::Colours::teal.getARGB());

    overlay.image = {};
    EXPECT_TRUE (recordPaint (overlay, image)->pictures.empty());
}

TEST_F (ImageOverlayTest, TheLogoSitsAtHalfSizeNearTheTopLeftOfTheComb)
{
    MusicBoxOverlay overlay;
    overlay.setBounds (0, 0, 880, 210);
    overlay.image = solidImage (1760, 420, juce::Colours::grey);
    // Half of 200 by 60 is 100 by 30, so from (60, 10) the logo covers columns 60 to 159 and rows
    // 10 to 39. The pixels at (59, 9) and (160, 40) are the nearest diagonal ones outside.
    overlay.logoImage = solidImage (200, 60, juce::Colours::white);

    juce::Image image;
    auto record = recordPaint (overlay, image);
    ASSERT_EQ (record->pictures.size(), 2u);
    expectRectangle (record->pictures[0].area, { 0.0f, 0.0f, 880.0f, 210.0f });
    expectRectangle (record->pictures[1].area, { 60.0f, 10.0f, 100.0f, 30.0f });
    EXPECT_EQ (image.getPixelAt (60, 10).getARGB(), 0xffffffffu);
    EXPECT_EQ (image.getPixelAt (158, 38).getARGB(), 0xffffffffu);
    EXPECT_GE (image.getPixelAt (159, 39).getRed(), 0xfe); // the last pixel, resampled at the edge
    EXPECT_EQ (image.getPixelAt (160, 40).getARGB(), juce::Colours::grey.getARGB());
    EXPECT_EQ (image.getPixelAt (59, 9).getARGB(), juce::Colours::grey.getARGB());

    // Only the picture it has.
    overlay.image = {};
    // The logo does not depend on the comb picture: without it, the logo becomes the first and
    // only picture recorded.
    record = recordPaint (overlay, image);
    ASSERT_EQ (record->pictures.size(), 1u);
    expectRectangle (record->pictures[0].area, { 60.0f, 10.0f, 100.0f, 30.0f });
}

TEST_F (ImageOverlayTest, ClicksReachTheComponentsBelow)
{
    juce::Component content, below;
    ImageOverlay overlay;
    MusicBoxOverlay combOverlay;
    content.setBounds (0, 0, 880, 600);
    // The framework's hit search skips a component that is not visible, so content must be shown
    // even without a window.
    content.setVisible (true);
    below.setBounds (100, 100, 50, 50);
    overlay.setBounds (content.getLocalBounds());
    combOverlay.setBounds (0, 0, 880, 210);

    content.addAndMakeVisible (below);
    content.addAndMakeVisible (overlay);
    content.addAndMakeVisible (combOverlay);

    // This point lies under both overlays, as the comb overlay reaches down to 210. At (500, 500)
    // only the full-size overlay covers content, and content itself is still found.
    EXPECT_EQ (content.getComponentAt (120, 120), &below);
    EXPECT_EQ (content.getComponentAt (500, 500), &content);
}
