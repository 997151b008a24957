#pragma once

#include "widgets/ListItemWithCallback.h"
#include "widgets/LullwickSettingsList.h"
#include "widgets/THZoomButton.h"

#include <functional>

class AssetArchive;
class SettingsStore;

/** The zoom list's font, made from the embedded Roboto Mono Medium. Every
    zoom menu holds it through a juce::SharedResourcePointer, so one font
    serves all open windows and goes with the last of them: nothing of the
    framework's is left for a static destructor to release after the
    framework has shut down or while the library unloads. */
struct ZoomListTypeface
{
    ZoomListTypeface();

    juce::Font font;
};

/** The zoom menu in a corner of a window: a 16 x 16 button that opens a list
    of "75%" to "200%" and "Minify".

    Choosing a percentage scales every window of the framework in the process
    (the global scale factor is process-wide) and saves "Zoom" in the settings
    file; since another window may have changed the zoom, the list marks the
    zoom in force whenever it opens, and a row whose zoom is not in force can
    always be chosen; choosing "Minify" asks the owner for its minified layout through
    onMinify and saves "Minified"; choosing the selected "Minify" row again
    undoes it. onMinify is called after the "Minify" row's selected flag has
    been set or cleared, so the owner may read the flag as its state.

    The owner sets it up once, then adds zoomButton to its own component tree
    and positions the button and the list; it writes onMinify, scale and
    minified directly. minified keeps the state read at set-up. */
class THWindowZoom : public THList::Delegate
{
public:
    THWindowZoom();
    ~THWindowZoom() override;

    /** Reloads the settings file (to see what other instances saved), loads
        the button's images from archive (either may be null), builds the list
        shown in parent and selects the stored zoom and minified rows. */
    void setup (juce::Component* parent, SettingsStore* store, AssetArchive* archive);

    /** The stored zoom factor, or scale when the stored value is no number
        from 20 to 300. */
    float readZoom() const;

    /** The stored minified state, or minified when the stored value is neither
        0 nor 1. */
    bool readMinified() const;

    /** Selects the zoom row of that percentage, or the "100%" row when no
        row has it. */
    void selectZoomItem (int percent);

    /** Marks the zoom row of the zoom in force in the process (none when no
        row has it), leaving "Minify" as it is, and takes that zoom as scale.
        Runs whenever the list opens and at every press on a zoom row, since
        another window's menu may have changed the zoom. */
    void markZoomInForce();

    void listItemSelected (THList* source, THListItem* item) override;

    /** The zoom button's click: closes the list when it is showing, else
        marks the zoom in force and opens it. */
    void toggleList();

    /** The selected "Minify" row's click: deselects it, closes the list, tells
        the owner and saves "Minified" = "0". */
    void unminify();

    /** The names of the zoom button's pictures, up and down. */
    static juce::StringArray getPictureNames();

    static constexpr int numZoomRows = 6;
    static constexpr int zoomPercentages[numZoomRows] { 75, 100, 125, 150, 175, 200 };

    std::function<void (bool)> onMinify;
    const char* zoomLabels[numZoomRows] { "75%", "100%", "125%", "150%", "175%", "200%" };
    float scale = 1.0f;
    bool minified = false;
    SettingsStore* settings = nullptr;   // not owned
    juce::SharedResourcePointer<ZoomListTypeface> zoomListTypeface;
    THZoomButton zoomButton;
    LullwickSettingsList list;

private:
    /** The zoom row of that percentage, or -1 when no row has it. */
    static int findZoomRow (int percent);

    void reloadSettings();
    void setupButton (AssetArchive* archive);
    void setupList (juce::Component* parent);
    THListItemStyle makeRowStyle() const;
    void chooseZoom (int key);
    void saveSetting (const juce::String& key, const juce::String& value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (THWindowZoom)
};
