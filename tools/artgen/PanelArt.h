#pragma once

#include "tools/artgen/ArtFonts.h"

#include <juce_graphics/juce_graphics.h>

/** The control panel: the lettering and markings that the comb overlay
    carries (logo, labels, the unlit room boxes, the fader's and the
    slider's tracks, the knob's scale), and the controls' own pictures. Each
    is drawn in content pixels and lines up with its component's rectangle. */
class PanelArt
{
public:
    /** "lw_bg_logo_labels_tracks.png", 1640 x 400, drawn at half size with
        its top left at content (60, 10). */
    static void paintLogoLabelsTracks (juce::Image& image, const ArtFonts& fonts);

    /** "lw_btn_character_<name>.png", 280 x 232 over the whole character
        switch: the four names, with position k (0 Eternal .. 3 Modern) lit. */
    static void paintCharacterPosition (juce::Image& image, int position, const ArtFonts& fonts);

    /** "lw_btn_smallbox_active.png" (114 x 114) and "lw_btn_bigbox_active.png"
        (147 x 146): the lit room, over its box's rectangle in the switch. */
    static void paintLitRoomBox (juce::Image& image, bool large);

    /** "lw_btn_level_fadercap.png", 40 x 40: the Room Mix fader's cap. */
    static void paintFaderCap (juce::Image& image);

    /** "lw_btn_zoom.png" and "lw_btn_zoom_click.png", 32 x 32: the zoom
        menu's magnifier, at rest and pressed. */
    static void paintZoomButton (juce::Image& image, bool pressed);

    /** The character switch's names, bottom row first. */
    static const char* const characterNames[4];
};
