#pragma once

#include <juce_graphics/juce_graphics.h>

/** The window's ground: the night-blue field under everything, and the
    brushed-metal grain laid over it. Both cover the whole window; the editor
    stretches them to its size, so they hold nothing that must line up with a
    control. */
class GroundArt
{
public:
    /** "lw_bg_fondNEW.png": opaque, from a lighter blue under the controls to
        a deep night at the bottom where the stars hang, with a faint field of
        distant stars. */
    static void paintGround (juce::Image& image);

    /** "lw_bg_brus_overlay.png": fine horizontal brushing streaks, light and
        dark, and a soft darkening towards the edges; transparent elsewhere. */
    static void paintBrushedOverlay (juce::Image& image);
};
