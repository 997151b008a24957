#pragma once

#include <juce_graphics/juce_graphics.h>

/** The music-box comb: its rounded back and the 66 tine bodies (one picture
    over the window's top) and the tines' free ends (one small picture per
    tine, which the comb squeezes when the tine vibrates).

    Metal lies exactly where the comb takes mouse presses: every tine body
    covers its hit area from the hit area's top down to y 210, where the
    comb overlay ends and the tip cells begin; the tip repeats the body's
    last 2 pixels above its cell, continues it pixel for pixel and ends in a
    rounded point on y 230. */
class CombArt
{
public:
    /** "lw_bg_rundad_metalcomb.png", 1760 x 420 over content (0, 0, 880, 210). */
    static void paintComb (juce::Image& image);

    /** "lw_spets_<tine + 1>.png", 26 x 44 over the tine's tip cell and the
        2 content pixels above it, where it overlaps the comb picture. */
    static void paintTip (juce::Image& image, int tine);

    /** The comb back's lower edge at content x: the line through the tines'
        tops, continued past the outer tines. */
    static float backLowerEdge (float x);

    /** How thick the comb back is, in content pixels. */
    static constexpr float backThickness = 13.0f;

    /** Left and right ends of the comb back, in content pixels. */
    static constexpr float backLeft = 15.0f;
    static constexpr float backRight = 865.0f;
};
