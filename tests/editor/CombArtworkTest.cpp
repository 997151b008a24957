#include "editor/MusicBox.h"
#include "editor/MusicBoxOverlay.h"
#include "tests/editor/EditorTestSupport.h"
#include "tools/artgen/TineGeometry.h"

#include <cmath>
#include <memory>

// The committed comb pictures, drawn by the window's own comb components at
// every zoom of the zoom menu: the tines' tips must join the comb picture
// without the ground showing through, wherever the join falls on the
// device's pixels.

namespace
{
/** A ground colour no metal has, so any of it that shows is easy to tell. */
const juce::Colour ground (0xff0000ff);

class CombArtwork : public editortest::GuiTest
{
protected:
    static void SetUpTestSuite()
    {
        AssetArchiveWriter writer;
        std::string error;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE (writer.addPngFolder (LULLWICK_ARTWORK_DIR, error) && writer.build (bytes, error)) << error;
        archiveFile = std::make_unique<juce::TemporaryFile> (".tha");
        ASSERT_TRUE (archiveFile->getFile().replaceWithData (bytes.data(), bytes.size()));
    }

    static void TearDownTestSuite() { archiveFile.reset(); }

    CombArtwork()
    {
        AssetArchive archive (archiveFile->getFile());
        content.setBounds (0, 0, 880, 260);

        overlay.image = archive.loadImage ("lw_bg_rundad_metalcomb.png");
        overlay.setBounds (0, 0, 880, 210);
        content.addAndMakeVisible (overlay);

        box.loadTineImages (archive);
        box.setBounds ((int) TineGeometry::combX, (int) TineGeometry::combY, 828, 230);
        content.addAndMakeVisible (box);
    }

    /** The comb and its tips over the ground, as the window paints them at
        that zoom. */
    juce::Image paintAt (float zoom)
    {
        juce::Image picture (juce::Image::RGB, (int) std::ceil (880.0f * zoom), (int) std::ceil (260.0f * zoom), true,
                             juce::SoftwareImageType());
        juce::Graphics g (picture);
        g.fillAll (ground);
        g.addTransform (juce::AffineTransform::scale (zoom));
        content.paintEntireComponent (g, false);
        return picture;
    }

    static inline std::unique_ptr<juce::TemporaryFile> archiveFile;
    juce::Component content;
    MusicBoxOverlay overlay;
    MusicBox box;
};

/** The most ground found down the middle of any tine, from well above the
    tips' join with the comb to where their rounded ends begin, as how much
    bluer than red a pixel is; with where it was found. */
struct GroundShowing
{
    int blueness = 0, tine = -1, row = -1;
};

GroundShowing findGroundDownTheTines (const juce::Image& picture, float zoom)
{
    const int top = (int) std::floor ((TineGeometry::cellTopY - 6.0f) * zoom);
    const int bottom = (int) std::ceil ((TineGeometry::tineEndY - 5.0f) * zoom);
    GroundShowing worst;

    for (int tine = 0; tine < TineGeometry::numTines; ++tine)
    {
        const auto middle = (TineGeometry::bodyLeft (tine) + TineGeometry::bodyRight (tine)) * 0.5f;
        const int column = (int) std::floor (middle * zoom);

        for (int row = top; row <= bottom; ++row)
        {
            const auto pixel = picture.getPixelAt (column, row);
            const int blueness = (int) pixel.getBlue() - (int) pixel.getRed();

            if (blueness > worst.blueness)
                worst = { blueness, tine, row };
        }
    }

    return worst;
}

constexpr float menuZooms[] { 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f };
} // namespace

TEST_F (CombArtwork, TipsJoinTheCombWithoutASeamAtEveryZoom)
{
    ASSERT_TRUE (overlay.image.isValid());
    ASSERT_TRUE (box.tines[0].image.isValid());

    for (const float zoom : menuZooms)
    {
        const auto worst = findGroundDownTheTines (paintAt (zoom), zoom);
        EXPECT_LT (worst.blueness, 24) << "zoom " << zoom << ", tine " << worst.tine << ", device row " << worst.row;
    }
}

TEST_F (CombArtwork, RingingTipsStayJoinedToTheComb)
{
    // A ringing tip is squeezed from its end: its top stays over the comb.
    for (auto& tine : box.tines)
        tine.strike();

    for (int tick = 0; tick < 12; ++tick)
    {
        box.advanceAnimation();

        for (const float zoom : menuZooms)
        {
            const auto worst = findGroundDownTheTines (paintAt (zoom), zoom);
            ASSERT_LT (worst.blueness, 24) << "tick " << tick << ", zoom " << zoom << ", tine " << worst.tine
                                           << ", device row " << worst.row;
        }
    }
}
