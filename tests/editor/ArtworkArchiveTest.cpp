#include "core/assets/AssetArchive.h"
#include "core/assets/PngDecoder.h"
#include "tests/support/ScopedDataRoot.h"
#include "tools/artgen/CombArt.h"
#include "tools/artgen/TineGeometry.h"
#include "editor/WindowLayout.h"
#include "tools/assetpack/AssetArchiveWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The committed artwork, packed as the build packs it, installed where the
// editor looks for it and read back through the plug-in's own archive.

namespace
{
/** The repository's artwork folder. */
std::filesystem::path committedArtwork() { return LULLWICK_ARTWORK_DIR; }

std::string tipName (int tine) { return "lw_spets_" + std::to_string (tine + 1) + ".png"; }
std::string starName (int k) { return "lw_star_" + std::to_string (k + 1) + ".png"; }

/** A picture the window draws stretched into a fixed rectangle: its pixel
    size must be twice that rectangle's. */
struct DrawnPicture
{
    std::string name;
    float width, height; // the rectangle it is drawn into, in window pixels
    const char* where;
};

std::vector<DrawnPicture> picturesInFixedRectangles()
{
    std::vector<DrawnPicture> rows {
        { "lw_bg_fondNEW.png", 880.0f, 600.0f, "background source, stretched over the content" },
        { "lw_bg_brus_overlay.png", 880.0f, 600.0f, "imageOverlay, over the whole window" },
        { "lw_bg_rundad_metalcomb.png", 880.0f, 210.0f, "musicBoxOverlay (0, 0, 880, 210)" },
        { "lw_bg_logo_labels_tracks.png", 820.0f, 200.0f, "musicBoxOverlay, half size from (60, 10) to its far corner" },
        { "lw_btn_character_eternal.png", 140.0f, 116.0f, "characterSwitch (374, 12, 140, 116)" },
        { "lw_btn_character_antique.png", 140.0f, 116.0f, "characterSwitch" },
        { "lw_btn_character_vintage.png", 140.0f, 116.0f, "characterSwitch" },
        { "lw_btn_character_modern.png", 140.0f, 116.0f, "characterSwitch" },
        { "lw_btn_smallbox_active.png", 57.0f, 57.0f, "roomSwitch box (0.8, 38.5, 57, 57)" },
        { "lw_btn_bigbox_active.png", 73.5f, 73.0f, "roomSwitch box (23.1, 0.5, 73.5, 73)" },
        { "lw_btn_level_fadercap.png", 20.0f, 20.0f, "roomSlider thumb, 20 x 20" },
        { "lw_btn_zoom.png", 16.0f, 16.0f, "zoom button image box, 16 x 16" },
        { "lw_btn_zoom_click.png", 16.0f, 16.0f, "zoom button image box, pressed" },
    };

    for (int i = 0; i < TineGeometry::numTines; ++i)
        rows.push_back ({ tipName (i), TineGeometry::cellWidth, TineGeometry::tipHeight,
                          "musicBox tip cell, 13 x 20, and the 2 pixels above it over the comb" });

    return rows;
}

class ArtworkArchive : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dataRoot = std::make_unique<ScopedDataRoot>();

        AssetArchiveWriter writer;
        std::string error;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE (writer.addPngFolder (committedArtwork().string(), error) && writer.build (bytes, error)) << error;

        auto file = dataRoot->productFolder().getChildFile ("appdata").getChildFile ("Assets.tha");
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));

        archive = std::make_unique<AssetArchive> (findDataFile ("Lullwick", "appdata/Assets.tha"));
    }

    static void TearDownTestSuite()
    {
        archive.reset();
        dataRoot.reset();
    }

    void SetUp() override { ASSERT_TRUE (archive != nullptr && archive->isOpen()); }

    static juce::Image load (const std::string& name) { return archive->loadImage (name.c_str()); }

    static inline std::unique_ptr<ScopedDataRoot> dataRoot;
    static inline std::unique_ptr<AssetArchive> archive;
};

TEST_F (ArtworkArchive, EveryPictureInAFixedRectangleHasTwiceItsSize)
{
    for (const auto& row : picturesInFixedRectangles())
    {
        SCOPED_TRACE (row.name + ", " + row.where);
        const auto image = load (row.name);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), (int) std::lround (row.width * 2.0f));
        EXPECT_EQ (image.getHeight(), (int) std::lround (row.height * 2.0f));
    }
}

TEST_F (ArtworkArchive, StarsStayWithinTheRepaintedStripAndGrowBrighterWithVelocity)
{
    // The star canvas draws a star at half size around its centre and
    // repaints from 22 pixels above the tines' ends: 88 pixels at most.
    double previousLight = 0.0;
    int previousHeight = 0;

    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE (starName (k));
        const auto image = load (starName (k));
        ASSERT_TRUE (image.isValid());
        EXPECT_LE (image.getHeight(), 88);
        EXPECT_GE (image.getHeight(), previousHeight);

        double light = 0.0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                light += image.getPixelAt (x, y).getFloatAlpha() * image.getPixelAt (x, y).getBrightness();

        EXPECT_GT (light, previousLight);
        previousLight = light;
        previousHeight = image.getHeight();
    }
}

/** Pixel columns of a picture that lie wholly inside, or wholly outside,
    [left, right) in picture pixels. */
struct ColumnSpan
{
    float left, right;

    bool whollyInside (int px) const { return (float) px >= left && (float) (px + 1) <= right; }
    bool whollyOutside (int px) const { return (float) (px + 1) <= left || (float) px >= right; }
};

ColumnSpan tineColumnsInTip (int tine)
{
    const float left = (TineGeometry::bodyLeft (tine) - TineGeometry::cellLeft (tine)) * 2.0f;
    return { left, left + TineGeometry::outlines[(size_t) tine].width * 2.0f };
}

TEST_F (ArtworkArchive, TipsAreMetalOnTheirTineAndTransparentAroundAndBelowItsEnd)
{
    for (int tine = 0; tine < TineGeometry::numTines; ++tine)
    {
        SCOPED_TRACE (tipName (tine));
        const auto image = load (tipName (tine));
        ASSERT_TRUE (image.isValid());
        const auto span = tineColumnsInTip (tine);
        const int bottom = image.getHeight() - 1;
        const int centre = (int) ((span.left + span.right) * 0.5f);

        for (int px = 0; px < image.getWidth(); ++px)
        {
            for (int py = 0; py < image.getHeight() && span.whollyOutside (px); ++py)
                ASSERT_EQ (image.getPixelAt (px, py).getAlpha(), 0) << "at " << px << ", " << py;

            if (span.whollyInside (px))
            {
                EXPECT_EQ (image.getPixelAt (px, 0).getAlpha(), 255) << "top row at " << px;
            }
        }

        for (int py = 0; py < bottom - 8; ++py)
            EXPECT_EQ (image.getPixelAt (centre, py).getAlpha(), 255) << "centre at " << py;

        // The end is rounded: its outer columns fall away before the
        // middle reaches the cell's bottom.
        EXPECT_LT (image.getPixelAt ((int) std::ceil (span.left), bottom).getAlpha(), 128);
        EXPECT_LT (image.getPixelAt ((int) std::floor (span.right) - 1, bottom).getAlpha(), 128);
        EXPECT_GT (image.getPixelAt (centre, bottom).getAlpha(), 0);
    }
}

TEST_F (ArtworkArchive, CombPictureCoversEveryHitAreaAndMeetsItsTipWithoutASeam)
{
    const auto comb = load ("lw_bg_rundad_metalcomb.png");
    ASSERT_TRUE (comb.isValid());
    const int lastRow = comb.getHeight() - 1; // content y 209.5 .. 210

    for (int tine = 0; tine < TineGeometry::numTines; ++tine)
    {
        SCOPED_TRACE (tipName (tine));
        const ColumnSpan body { TineGeometry::bodyLeft (tine) * 2.0f, TineGeometry::bodyRight (tine) * 2.0f };
        const int top = (int) std::ceil (TineGeometry::bodyTop (tine) * 2.0f);

        // Metal over the whole hit area, down to where the tip takes over.
        for (int px = (int) body.left; px <= (int) body.right; ++px)
            for (int py = top; py <= lastRow && body.whollyInside (px); ++py)
                ASSERT_EQ (comb.getPixelAt (px, py).getAlpha(), 255) << "at " << px << ", " << py;

        // The tip reaches up over the comb's lowest rows and repeats them,
        // so where the two overlap either may show.
        const auto tip = load (tipName (tine));
        const auto span = tineColumnsInTip (tine);
        const int cellLeft = (int) (TineGeometry::cellLeft (tine) * 2.0f);
        const int overlapRows = (int) (TineGeometry::tipOverlap * 2.0f);
        ASSERT_GE (overlapRows, 2);

        for (int py = 0; py < overlapRows; ++py)
        {
            for (int px = 0; px < tip.getWidth(); ++px)
            {
                if (! span.whollyInside (px))
                    continue;

                const auto above = comb.getPixelAt (cellLeft + px, lastRow - overlapRows + 1 + py);
                const auto below = tip.getPixelAt (px, py);
                EXPECT_EQ (below.getAlpha(), 255) << "column " << px << ", row " << py;
                EXPECT_NEAR (above.getRed(), below.getRed(), 4) << "column " << px << ", row " << py;
                EXPECT_NEAR (above.getGreen(), below.getGreen(), 4) << "column " << px << ", row " << py;
                EXPECT_NEAR (above.getBlue(), below.getBlue(), 4) << "column " << px << ", row " << py;
            }
        }

        // Between this tine and the next the ground shows through.
        if (tine + 1 < TineGeometry::numTines)
        {
            const float gap = (TineGeometry::bodyRight (tine) + TineGeometry::bodyLeft (tine + 1)) * 0.5f;
            EXPECT_LT (comb.getPixelAt ((int) (gap * 2.0f), lastRow - 10).getAlpha(), 160);
        }
    }
}
/** The comb back's upper edge at content x: it runs the back's thickness
    above the line through the tops of neighbouring tines' middles. */
float combBackTop (float x)
{
    int i = 0;
    const auto middle = [] (int t) { return (TineGeometry::bodyLeft (t) + TineGeometry::bodyRight (t)) * 0.5f; };

    while (i < TineGeometry::numTines - 2 && middle (i + 1) < x)
        ++i;

    const float x0 = middle (i), x1 = middle (i + 1);
    const float y0 = TineGeometry::bodyTop (i), y1 = TineGeometry::bodyTop (i + 1);
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0) - CombArt::backThickness;
}

TEST_F (ArtworkArchive, CharacterNamesStandClearOfTheCombBack)
{
    // The switch's pictures lie over the comb back's left part, whose upper
    // edge rises to the left under the lowest name.
    constexpr float clearance = 2.0f;
    const auto origin = WindowLayout::characterSwitch.getPosition();

    for (const char* name : { "lw_btn_character_eternal.png", "lw_btn_character_antique.png",
                              "lw_btn_character_vintage.png", "lw_btn_character_modern.png" })
    {
        SCOPED_TRACE (name);
        const auto image = load (name);
        ASSERT_TRUE (image.isValid());
        float closest = 1000.0f;

        for (int py = 0; py < image.getHeight(); ++py)
            for (int px = 0; px < image.getWidth(); ++px)
                if (image.getPixelAt (px, py).getAlpha() > 32)
                {
                    const float x = origin.x + ((float) px + 0.5f) / 2.0f;
                    const float bottom = origin.y + ((float) py + 1.0f) / 2.0f;
                    closest = std::min (closest, combBackTop (x) - bottom);
                }

        EXPECT_GE (closest, clearance);
    }
}

TEST_F (ArtworkArchive, TheMakersNameBesideTheLogoIsLargeAndLightEnoughToRead)
{
    // The name stands right of the word "Lullwick", from content x 166 on;
    // the logo picture starts at content (60, 10).
    const auto logo = load ("lw_bg_logo_labels_tracks.png");
    ASSERT_TRUE (logo.isValid());
    const auto toPicture = [] (float content, float origin) { return (int) ((content - origin) * 2.0f); };

    int inkedRows = 0;
    for (int py = toPicture (12.0f, 10.0f); py < toPicture (38.0f, 10.0f); ++py)
    {
        bool inked = false;
        for (int px = toPicture (166.0f, 60.0f); px < toPicture (280.0f, 60.0f) && ! inked; ++px)
            inked = logo.getPixelAt (px, py).getAlpha() >= 190;
        inkedRows += inked ? 1 : 0;
    }

    // Strongly drawn over at least 7 content pixels of height: its capital
    // and ascenders, not a faint line of 6-pixel letters.
    EXPECT_GE (inkedRows, 14);
}

TEST_F (ArtworkArchive, AllThePicturesTogetherStayWithinWhatOneArchiveDecodes)
{
    // The window asks its one archive for every picture once; past the
    // archive's total, pictures would be missing.
    juce::uint64 pixels = 0;
    for (const auto& entry : std::filesystem::directory_iterator (committedArtwork()))
    {
        if (entry.path().extension() != ".png")
            continue;

        juce::MemoryBlock bytes;
        ASSERT_TRUE (juce::File (entry.path().string()).loadFileAsData (bytes));
        pixels += PngDecoder::pixelCount (bytes.getData(), bytes.getSize());
    }

    EXPECT_LE (pixels, AssetArchive::maxDecodedPixels) << "the artwork has outgrown AssetArchive::maxDecodedPixels";
}
} // namespace
