#include "core/assets/AssetArchive.h"
#include "core/assets/SettingsStore.h"
#include "tests/support/ScopedDataRoot.h"
#include "tests/widgets/PaintRecorder.h"
#include "tests/widgets/PointerEvents.h"
#include "tools/assetpack/AssetArchiveWriter.h"
#include "widgets/THWindowZoom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr int minifyKey = LullwickSettingsList::minifyKey;

/** A window's side of the menu: a parent to show the list in, a settings
    store in a scratch data folder, and the menu laid out as the editor lays
    it out. The global scale factor is put back as it was found. */
class WindowZoomTest : public ::testing::Test
{
protected:
    WindowZoomTest()
    {
        parent.setBounds (0, 0, 880, 600);
    }

    ~WindowZoomTest() override
    {
        juce::Desktop::getInstance().setGlobalScaleFactor (savedScale);
    }

    SettingsStore& settings()
    {
        if (store == nullptr)
            store = std::make_unique<SettingsStore> ("Lullwick", "Tarnholm");
        return *store;
    }

    /** Writes the settings file as another instance would, before the menu opens. */
    void storeSettings (std::initializer_list<std::pair<const char*, juce::String>> values)
    {
        SettingsStore other ("Lullwick", "Tarnholm");
        for (auto& [key, value] : values)
            other.setValue (key, value);
    }

    /** What a window opened later would read from the file. */
    juce::String savedValue (const char* key)
    {
        SettingsStore later ("Lullwick", "Tarnholm");
        return later.properties->getValue (key, "<none>");
    }

    void openMenu (AssetArchive* archive = nullptr)
    {
        zoom.setup (&parent, &settings(), archive);
        parent.addAndMakeVisible (zoom.zoomButton);
        zoom.zoomButton.setBounds (23, 8, 18, 18);
        zoom.list.setBounds (25, 30, 80, 182);
        zoom.onMinify = [this] (bool m) { minifyCalls.push_back ({ m, zoom.list.getMinifyRow()->selected }); };
    }

    std::vector<int> selectedKeys() const
    {
        std::vector<int> keys;
        for (auto* row : zoom.list.items)
            if (row->selected)
                keys.push_back (row->key);
        return keys;
    }

    THListItem& row (int key) { return *zoom.list.items[key]; }
    bool listIsOpen() const   { return zoom.list.getParentComponent() == &parent; }

    void openList()
    {
        pointer::click (zoom.zoomButton);
        ASSERT_TRUE (listIsOpen());
    }

    const float savedScale = juce::Desktop::getInstance().getGlobalScaleFactor();
    ScopedDataRoot dataRoot;
    std::unique_ptr<SettingsStore> store;
    juce::Component parent;
    THWindowZoom zoom;
    std::vector<std::pair<bool, bool>> minifyCalls;   // the value, and the row's flag at the call
};

juce::Image solid (juce::Colour colour, int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), colour);
    return image;
}

std::vector<uint8_t> pngBytes (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    auto* data = static_cast<const uint8_t*> (out.getData());
    return { data, data + out.getDataSize() };
}
} // namespace

TEST_F (WindowZoomTest, BuildsSevenRowsInTheMenusLook)
{
    openMenu();
    ASSERT_EQ (zoom.list.items.size(), 7);

    const char* texts[] = { "75%", "100%", "125%", "150%", "175%", "200%", "Minify" };
    for (int k = 0; k < 7; ++k)
    {
        EXPECT_EQ (row (k).text, texts[k]);
        EXPECT_EQ (row (k).key, k);
        EXPECT_EQ (row (k).getParentComponent(), &zoom.list.content);
        EXPECT_EQ (row (k).getBounds(), juce::Rectangle<int> (0, 26 * k, 80, 26));
    }
    EXPECT_NE (dynamic_cast<ListItemWithCallback*> (&row (minifyKey)), nullptr);

    const auto& label = row (0).style.labelStyle;
    EXPECT_EQ (label.font.getTypefaceName(), "Roboto Mono");
    EXPECT_EQ (label.font.getTypefaceStyle(), "Medium");
    EXPECT_EQ (label.font.getHeight(), 15.5f);
    EXPECT_EQ (label.fontHeight, 15.5f);
    EXPECT_EQ (label.textColour, juce::Colour (0xffcce2f4));
    EXPECT_EQ (label.backgroundColour, juce::Colour (0xff171a1c));
    EXPECT_EQ (label.selectedBackgroundColour, juce::Colour (0xff3b4146));
    EXPECT_EQ (label.cornerRadius, 0.0f);
    EXPECT_EQ (label.position, 2);
    EXPECT_FALSE (row (0).style.hasIcon());

    EXPECT_EQ (zoom.list.cornerSize, 0.0f);
    EXPECT_EQ (zoom.list.centreColour, juce::Colour (0xff202020));
    EXPECT_EQ (zoom.list.plate.colour, juce::Colour (0x00000000));
    EXPECT_EQ (zoom.list.delegate, &zoom);
    EXPECT_FALSE (listIsOpen());

    // The list's own text paints in the embedded font.
    const auto glyphs = PaintRecorder::only (PaintRecorder::record (row (0)), PaintRecorder::Kind::glyph);
    ASSERT_FALSE (glyphs.empty());
    EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Roboto Mono");
}

TEST_F (WindowZoomTest, StoredZoomSelectsItsRowOrFallsBack)
{
    struct Case { const char* stored; float zoomRead; int row; };
    const Case cases[] = {
        { "125", 1.25f, 2 }, { "75", 0.75f, 0 }, { "200", 2.0f, 5 }, { "110", 1.1f, 1 },
        { "20", 0.2f, 1 }, { "300", 3.0f, 1 }, { "19.5", 1.0f, 1 }, { "301", 1.0f, 1 },
        { "abc", 1.0f, 1 }, { "", 1.0f, 1 }, { "nan", 1.0f, 1 }, { "1e400", 1.0f, 1 }, { "-150", 1.0f, 1 },
    };

    for (const auto& c : cases)
    {
        storeSettings ({ { "Zoom", c.stored } });
        THWindowZoom menu;
        menu.setup (&parent, &settings(), nullptr);

        EXPECT_FLOAT_EQ (menu.readZoom(), c.zoomRead) << c.stored;
        int selected = -1;
        for (auto* r : menu.list.items)
            if (r->selected)
                selected = r->key;
        EXPECT_EQ (selected, c.row) << c.stored;
    }
}

TEST_F (WindowZoomTest, UnusableZoomFallsBackToTheCurrentScale)
{
    // Long, but within what the store agrees to read.
    storeSettings ({ { "Zoom", juce::String::repeatedString ("9", 30000) } });
    zoom.scale = 1.5f;
    openMenu();
    EXPECT_EQ (zoom.readZoom(), 1.5f);
    EXPECT_EQ (selectedKeys(), std::vector<int> { 3 });

    // A scale that is no number is no row's either.
    THWindowZoom unscaled;
    unscaled.scale = std::numeric_limits<float>::quiet_NaN();
    unscaled.setup (&parent, &settings(), nullptr);
    EXPECT_TRUE (unscaled.list.items[1]->selected);

    // Nothing stored reads as 100, whatever the scale.
    settings().properties->removeValue ("Zoom");
    EXPECT_FLOAT_EQ (zoom.readZoom(), 1.0f);
}

TEST_F (WindowZoomTest, StoredMinifiedSelectsTheMinifyRowOrKeepsTheFlag)
{
    struct Case { const char* stored; bool flagBefore; bool expected; };
    const Case cases[] = {
        { "1", false, true }, { "0", true, false }, { "2", false, false }, { "2", true, true },
        { "-1", true, true }, { " 1", false, true }, { "4294967297", false, false }, { "-2147483648", true, true },
        { "99999999999999999999999", true, true },
    };

    for (const auto& c : cases)
    {
        storeSettings ({ { "Zoom", "150" }, { "Minified", c.stored } });
        THWindowZoom menu;
        menu.minified = c.flagBefore;
        menu.setup (&parent, &settings(), nullptr);

        EXPECT_EQ (menu.minified, c.expected) << c.stored;
        EXPECT_EQ (menu.list.getMinifyRow()->selected, c.expected) << c.stored;
        EXPECT_TRUE (menu.list.items[3]->selected) << c.stored;
    }
}

TEST_F (WindowZoomTest, SetupSeesWhatAnotherInstanceSavedSince)
{
    settings();
    storeSettings ({ { "Zoom", "175" }, { "Minified", "1" } });
    openMenu();
    EXPECT_EQ (selectedKeys(), (std::vector<int> { 4, minifyKey }));
}

TEST_F (WindowZoomTest, ChoosingAZoomSavesItAndScalesEveryWindow)
{
    storeSettings ({ { "Minified", "1" } });
    openMenu();
    openList();

    pointer::click (row (3), 40, 13);

    EXPECT_EQ (savedValue ("Zoom"), "150");
    EXPECT_EQ (zoom.scale, 1.5f);
    EXPECT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.5f);
    EXPECT_EQ (selectedKeys(), (std::vector<int> { 3, minifyKey }));
    EXPECT_TRUE (minifyCalls.empty());
    EXPECT_FALSE (listIsOpen());
    EXPECT_EQ (zoom.list.plate.getParentComponent(), nullptr);
}

TEST_F (WindowZoomTest, MinifyChosenAndUndoneTellsTheOwnerAfterTheFlag)
{
    storeSettings ({ { "Zoom", "125" } });
    openMenu();
    juce::Desktop::getInstance().setGlobalScaleFactor (zoom.readZoom());   // as the window opens

    openList();
    pointer::click (row (minifyKey), 40, 13);
    EXPECT_EQ (minifyCalls, (std::vector<std::pair<bool, bool>> { { true, true } }));
    EXPECT_EQ (savedValue ("Minified"), "1");
    EXPECT_FALSE (listIsOpen());

    openList();
    pointer::click (row (minifyKey), 40, 13);
    EXPECT_EQ (minifyCalls, (std::vector<std::pair<bool, bool>> { { true, true }, { false, false } }));
    EXPECT_EQ (savedValue ("Minified"), "0");
    EXPECT_FALSE (listIsOpen());

    EXPECT_EQ (selectedKeys(), std::vector<int> { 2 });
    EXPECT_EQ (savedValue ("Zoom"), "125");

    // The flag the window opened with is not the menu's to follow.
    EXPECT_FALSE (zoom.minified);
}

TEST_F (WindowZoomTest, SelectedZoomRowAndStrayReleasesChooseNothing)
{
    storeSettings ({ { "Zoom", "100" } });
    openMenu();
    openList();

    pointer::click (row (1), 40, 13);
    EXPECT_TRUE (listIsOpen());

    // Press on a row, drag off it and release outside: no choice.
    pointer::press (row (4), 40, 13);
    row (4).mouseDrag (pointer::at (row (4), 120, 13));
    pointer::release (row (4), 120, 13);
    EXPECT_TRUE (listIsOpen());
    EXPECT_EQ (selectedKeys(), std::vector<int> { 1 });
    EXPECT_EQ (savedValue ("Zoom"), "100");

    // The invisible plate outside the list closes it and changes nothing.
    pointer::click (zoom.list.plate, 600, 400);
    EXPECT_FALSE (listIsOpen());
    EXPECT_EQ (selectedKeys(), std::vector<int> { 1 });
    EXPECT_TRUE (minifyCalls.empty());
}

/** A second window's menu in the same process, laid out like the first. */
struct OtherWindow
{
    explicit OtherWindow (SettingsStore& settings)
    {
        parent.setBounds (0, 0, 880, 600);
        zoom.setup (&parent, &settings, nullptr);
        parent.addAndMakeVisible (zoom.zoomButton);
        zoom.zoomButton.setBounds (23, 8, 18, 18);
        zoom.list.setBounds (25, 30, 80, 182);
    }

    void choose (int key)
    {
        pointer::click (zoom.zoomButton);
        pointer::click (*zoom.list.items[key], 40, 13);
    }

    juce::Component parent;
    THWindowZoom zoom;
};

TEST_F (WindowZoomTest, TwoWindowsMenusFollowTheOneZoomOfTheProcess)
{
    auto& desktop = juce::Desktop::getInstance();
    openMenu();
    OtherWindow other (settings());

    // The other window's choice scales both; this menu marks it when it
    // opens, and its own "100%" row takes the zoom back.
    other.choose (3);
    ASSERT_EQ (desktop.getGlobalScaleFactor(), 1.5f);
    openList();
    EXPECT_EQ (selectedKeys(), std::vector<int> { 3 });
    pointer::click (row (1), 40, 13);
    EXPECT_EQ (desktop.getGlobalScaleFactor(), 1.0f);
    EXPECT_EQ (zoom.scale, 1.0f);
    EXPECT_EQ (savedValue ("Zoom"), "100");
    EXPECT_FALSE (listIsOpen());

    // The other menu, opened again, marks "100%" too, and "150%" is a choice again.
    other.choose (3);
    EXPECT_EQ (desktop.getGlobalScaleFactor(), 1.5f);

    // A list left open while the other window changes the zoom: a click on
    // the row it shows as chosen applies that row, and the row of the zoom
    // now in force is no choice.
    openList();
    other.choose (0);
    ASSERT_EQ (desktop.getGlobalScaleFactor(), 0.75f);
    pointer::click (row (0), 40, 13);
    EXPECT_TRUE (listIsOpen());
    pointer::click (row (3), 40, 13);
    EXPECT_EQ (desktop.getGlobalScaleFactor(), 1.5f);
    EXPECT_FALSE (listIsOpen());
}

TEST_F (WindowZoomTest, OpeningTheListMarksTheZoomInForceAndKeepsMinify)
{
    storeSettings ({ { "Minified", "1" } });
    openMenu();

    // A zoom no row has, such as a stored 110: every zoom row can be chosen.
    juce::Desktop::getInstance().setGlobalScaleFactor (1.1f);
    openList();
    EXPECT_EQ (selectedKeys(), std::vector<int> { minifyKey });
    pointer::click (row (1), 40, 13);
    EXPECT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.0f);
    EXPECT_EQ (selectedKeys(), (std::vector<int> { 1, minifyKey }));

    juce::Desktop::getInstance().setGlobalScaleFactor (1.75f);
    openList();
    EXPECT_EQ (selectedKeys(), (std::vector<int> { 4, minifyKey }));
    EXPECT_TRUE (minifyCalls.empty());
}

TEST_F (WindowZoomTest, UnwritableSettingsLeaveTheChoiceInEffectForThisWindow)
{
    // A file where the maker's folder should be: no save can succeed.
    dataRoot.root.getChildFile ("Tarnholm").replaceWithText ("in the way");
    openMenu();
    openList();

    pointer::click (row (4), 40, 13);
    EXPECT_EQ (zoom.scale, 1.75f);
    EXPECT_EQ (selectedKeys(), std::vector<int> { 4 });
    EXPECT_FLOAT_EQ (zoom.readZoom(), 1.75f);

    openList();
    pointer::click (row (minifyKey), 40, 13);
    EXPECT_TRUE (zoom.readMinified());
    EXPECT_FALSE (dataRoot.productFolder().exists());
}

TEST_F (WindowZoomTest, AnOversizedSettingsFileIsNotReloaded)
{
    storeSettings ({ { "Zoom", "150" } });
    settings();

    // A sound file in the framework's layout, but one that no real settings
    // file is near: its padding does not compress below the store's limit.
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    juce::PropertiesFile grown (settings().properties->getFile(), options);
    juce::Random random (42);
    juce::String padding;
    for (int i = 0; i < 40000; ++i)
        padding << juce::String::toHexString (random.nextInt());
    grown.setValue ("Zoom", "200");
    grown.setValue ("Padding", padding);
    ASSERT_TRUE (grown.save());
    ASSERT_GT (grown.getFile().getSize(), SettingsStore::maxFileBytes);

    openMenu();
    EXPECT_EQ (selectedKeys(), std::vector<int> { 3 });
}

TEST_F (WindowZoomTest, ButtonTakesItsPicturesFromTheArchive)
{
    AssetArchiveWriter writer;
    std::string error;
    ASSERT_TRUE (writer.add ("lw_btn_zoom.png", pngBytes (solid (juce::Colours::red, 32)), error)) << error;
    ASSERT_TRUE (writer.add ("lw_btn_zoom_click.png", pngBytes (solid (juce::Colours::blue, 32)), error)) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE (writer.build (bytes, error)) << error;
    const auto file = dataRoot.root.getChildFile ("Assets.tha");
    file.replaceWithData (bytes.data(), bytes.size());

    AssetArchive archive (file);
    openMenu (&archive);

    auto& button = zoom.zoomButton;
    ASSERT_TRUE (button.normalImage.isValid());
    EXPECT_EQ (button.normalImage.getPixelAt (3, 3), juce::Colours::red);
    EXPECT_EQ (button.downImage.getPixelAt (3, 3), juce::Colours::blue);
    EXPECT_TRUE (button.useDownImage);
    EXPECT_EQ (button.imageWidth, 16.0f);
    EXPECT_EQ (button.imageHeight, 16.0f);
    EXPECT_EQ (button.delegate, nullptr);

    const auto images = PaintRecorder::only (PaintRecorder::record (button), PaintRecorder::Kind::image);
    ASSERT_EQ (images.size(), 1u);
    EXPECT_EQ (images[0].area, juce::Rectangle<float> (1, 1, 16, 16));
}

TEST_F (WindowZoomTest, WithoutPicturesTheButtonDrawsItsFallbackAndStillOpensTheList)
{
    AssetArchive empty { juce::File() };
    openMenu (&empty);
    EXPECT_TRUE (zoom.zoomButton.normalImage.isNull());

    // A magnifier, not the kit's button word cut off to its first letters.
    EXPECT_TRUE (PaintRecorder::only (PaintRecorder::record (zoom.zoomButton), PaintRecorder::Kind::glyph).empty());

    const auto drawn = [this]
    {
        juce::Image picture (juce::Image::ARGB, 18, 18, true, juce::SoftwareImageType());
        juce::Graphics g (picture);
        zoom.zoomButton.paintEntireComponent (g, true);
        return picture;
    };

    // In the 16 x 16 image box (from 1, 1): the lens's rim around its clear
    // middle, the handle towards the lower right, nothing in the far corners.
    const auto normal = drawn();
    const auto alphaAt = [] (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getAlpha(); };
    EXPECT_GT (alphaAt (normal, 7, 3), 128);     // top of the rim
    EXPECT_GT (alphaAt (normal, 3, 7), 128);     // left of the rim
    EXPECT_EQ (alphaAt (normal, 7, 7), 0);       // the lens's middle
    EXPECT_GT (alphaAt (normal, 13, 13), 128);   // the handle
    EXPECT_EQ (alphaAt (normal, 15, 2), 0);
    EXPECT_EQ (alphaAt (normal, 2, 15), 0);
    EXPECT_GT (normal.getPixelAt (7, 3).getBrightness(), 0.8f);

    // Pressed, it stands on a lit square.
    pointer::press (zoom.zoomButton, 9, 9);
    EXPECT_GT (alphaAt (drawn(), 15, 2), 0);
    pointer::release (zoom.zoomButton, 9, 9);
    ASSERT_TRUE (listIsOpen());
}

TEST_F (WindowZoomTest, TheListFontGoesWithTheLastMenu)
{
    {
        THWindowZoom first, second;
        first.setup (&parent, &settings(), nullptr);
        second.setup (&parent, &settings(), nullptr);
        EXPECT_EQ (first.list.items[0]->style.labelStyle.font.getTypefacePtr(),
                   second.list.items[0]->style.labelStyle.font.getTypefacePtr());
        EXPECT_EQ (first.zoomListTypeface.getReferenceCount(), 3);   // two menus and the fixture's
    }
    EXPECT_EQ (zoom.zoomListTypeface.getReferenceCount(), 1);
}

TEST (WindowZoomShutdownTest, MenuClosedAfterTheFrameworkShutDownDoesNotCrash)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    // Run in a process of its own, where this menu is the font's only holder.
    EXPECT_EXIT (
        {
            ScopedDataRoot dataRoot;
            SettingsStore settings ("Lullwick", "Tarnholm");
            juce::Component parent;
            parent.setBounds (0, 0, 880, 600);
            auto menu = std::make_unique<THWindowZoom>();
            menu->setup (&parent, &settings, nullptr);
            pointer::click (menu->zoomButton);

            // Painting a row leaves the font in the framework's glyph cache too.
            juce::Image picture (juce::Image::ARGB, 80, 26, true, juce::SoftwareImageType());
            juce::Graphics g (picture);
            menu->list.items[0]->paint (g);

            // A host may shut the framework down before it closes the last
            // window: the menu and the font it holds must then go quietly.
            juce::shutdownJuce_GUI();
            menu.reset();
            std::exit (0);
        },
        ::testing::ExitedWithCode (0), "");
}
