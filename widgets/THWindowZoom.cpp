#include "widgets/THWindowZoom.h"

#include "core/assets/AssetArchive.h"
#include "core/assets/SettingsStore.h"
#include "widgets/ZoomListItem.h"

#include <LullwickFonts.h>

#include <cmath>
#include <limits>
#include <optional>

namespace
{
const char* const zoomKey = "Zoom";
const char* const minifiedKey = "Minified";

constexpr float zoomFontHeight = 13.0f;
constexpr float rowFontHeight = 15.5f;
constexpr float rowHeight = 26.0f;
constexpr int fallbackZoomKey = 1;   // the "100%" row

/** The leading integer of text as the framework's String::getIntValue reads
    it (blanks, an optional minus, digits up to the first other character,
    0 for none), but empty when it lies beyond an int, where the framework's
    reading wraps round: a long run of digits could otherwise read as 1. */
std::optional<int> readLeadingInt (const juce::String& text)
{
    const auto trimmed = text.trimStart();
    auto p = trimmed.getCharPointer();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    const juce::int64 limit = negative ? -(juce::int64) std::numeric_limits<int>::min()
                                       : (juce::int64) std::numeric_limits<int>::max();
    juce::int64 magnitude = 0;

    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
    {
        magnitude = magnitude * 10 + (juce::int64) (c - '0');

        if (magnitude > limit)
            return std::nullopt;
    }

    return (int) (negative ? -magnitude : magnitude);
}

/** A zoom factor as a whole percentage; -1 (no row's) for a factor that is no
    number or too large to be one. */
int toPercent (float zoom)
{
    const auto percent = std::round (zoom * 100.0f);
    return std::abs (percent) < 1.0e6f ? (int) percent : -1;
}
} // namespace

ZoomListTypeface::ZoomListTypeface()
    : font (juce::Typeface::createSystemTypefaceFor (LullwickFonts::RobotoMonoMedium_ttf,
                                                     (size_t) LullwickFonts::RobotoMonoMedium_ttfSize))
{
    font.setHeight (zoomFontHeight);
}

THWindowZoom::THWindowZoom() = default;

THWindowZoom::~THWindowZoom() = default;

void THWindowZoom::setup (juce::Component* parent, SettingsStore* store, AssetArchive* archive)
{
    settings = store;
    reloadSettings();
    setupButton (archive);
    setupList (parent);

    // Selecting the zoom row clears the "Minify" row too; it is set again
    // from the settings right after.
    selectZoomItem (toPercent (readZoom()));

    const bool storedMinified = readMinified();
    list.setMinifySelected (storedMinified);
    minified = storedMinified;
}

void THWindowZoom::reloadSettings()
{
    // The file lies in a folder every user may write to: the store reads it
    // only after its own checks, and a damaged or oversized file leaves the
    // values read when the store opened in effect.
    if (settings != nullptr)
        settings->reload();
}

juce::StringArray THWindowZoom::getPictureNames()
{
    return { "lw_btn_zoom.png", "lw_btn_zoom_click.png" };
}

void THWindowZoom::setupButton (AssetArchive* archive)
{
    const auto load = [archive] (const char* name)
    {
        return archive != nullptr ? archive->loadImage (name) : juce::Image();
    };

    const auto names = getPictureNames();
    zoomButton.setup (load (names[0].toRawUTF8()), 16.0f, 16.0f);
    zoomButton.setDownImage (load (names[1].toRawUTF8()));
    zoomButton.onClick = [this] (juce::Component*) { toggleList(); };
}

THListItemStyle THWindowZoom::makeRowStyle() const
{
    THLabelStyle label (juce::Colour (0xffffffff), 18.0f, juce::Font());
    label.font = zoomListTypeface->font;
    label.fontHeight = rowFontHeight;
    label.font.setHeight (rowFontHeight);

    const juce::Colour text (0xffcce2f4);
    label.textColour = text;
    label.selectedTextColour = text;
    label.pressedTextColour = text;
    label.backgroundColour = juce::Colour (0xff171a1c);
    label.selectedBackgroundColour = juce::Colour (0xff3b4146);
    label.pressedBackgroundColour = juce::Colour (0xff3b4146);
    label.cornerRadius = 0.0f;

    return THListItemStyle (label, juce::Image(), 10.0f, 10.0f, 0.0f);
}

void THWindowZoom::setupList (juce::Component* parent)
{
    const auto rowStyle = makeRowStyle();

    // The plate is invisible, but it covers the parent and catches the
    // click that closes the list.
    THListStyle listStyle (juce::Image(), rowHeight, juce::Colour (0x00000000), THScrollbarStyle());
    listStyle.columns = 1;
    list.setup (listStyle, parent, this);
    list.cornerSize = 0.0f;

    for (const auto* label : zoomLabels)
    {
        auto* row = new ZoomListItem (label, rowStyle);
        row->onPress = [this] { markZoomInForce(); };
        list.addItem (row);
        list.content.addAndMakeVisible (row);
    }

    auto* minifyRow = new ListItemWithCallback ("Minify", rowStyle);
    minifyRow->callback = [this] { unminify(); };
    list.addItem (minifyRow);
    list.content.addAndMakeVisible (minifyRow);
}

float THWindowZoom::readZoom() const
{
    if (settings == nullptr)
        return scale;

    const auto stored = settings->properties->getValue (zoomKey, "100").getDoubleValue();

    // Checked before it becomes a float: no number, and numbers beyond a
    // float, fall back like any other value out of range.
    if (! (std::abs (stored) <= (double) std::numeric_limits<float>::max()))
        return scale;

    const auto v = (float) stored;
    return (v >= 20.0f && v <= 300.0f) ? v * 0.01f : scale;
}

bool THWindowZoom::readMinified() const
{
    if (settings == nullptr)
        return minified;

    const auto stored = readLeadingInt (settings->properties->getValue (minifiedKey, "0"));

    if (stored == 0)
        return false;

    if (stored == 1)
        return true;

    return minified;
}

int THWindowZoom::findZoomRow (int percent)
{
    for (int k = 0; k < numZoomRows; ++k)
        if (zoomPercentages[k] == percent)
            return k;

    return -1;
}

void THWindowZoom::selectZoomItem (int percent)
{
    const auto key = findZoomRow (percent);
    list.selectItem (key >= 0 ? key : fallbackZoomKey);
}

void THWindowZoom::markZoomInForce()
{
    // Every window's menu sets the one zoom of the process. A zoom no row
    // has leaves every zoom row unmarked, so that any of them can be chosen.
    scale = juce::Desktop::getInstance().getGlobalScaleFactor();
    list.selectZoomRow (findZoomRow (toPercent (scale)));
}

void THWindowZoom::listItemSelected (THList*, THListItem* item)
{
    if (item->key == LullwickSettingsList::minifyKey)
    {
        if (onMinify)
            onMinify (true);

        saveSetting (minifiedKey, "1");
    }
    else
    {
        chooseZoom (item->key);
    }

    list.hide();
}

void THWindowZoom::chooseZoom (int key)
{
    if (key < 0 || key >= numZoomRows)
        return;

    const auto percent = zoomPercentages[key];
    saveSetting (zoomKey, juce::String (percent));
    scale = (float) percent * 0.01f;

    auto& desktop = juce::Desktop::getInstance();

    if (desktop.getGlobalScaleFactor() != scale)
        desktop.setGlobalScaleFactor (scale);
}

void THWindowZoom::toggleList()
{
    if (list.isShowing())
    {
        list.hide();
        return;
    }

    markZoomInForce();
    list.buttonClicked (&zoomButton);
}

void THWindowZoom::unminify()
{
    list.setMinifySelected (false);
    list.hide();

    if (onMinify)
        onMinify (false);

    saveSetting (minifiedKey, "0");
}

void THWindowZoom::saveSetting (const juce::String& key, const juce::String& value)
{
    // A file that cannot be written leaves the value in this store's memory,
    // so the choice holds for this window.
    if (settings != nullptr)
        settings->setValue (key, value);
}
