#pragma once

#include <juce_graphics/juce_graphics.h>

/** The note stars: "lw_star_1.png" (softest notes) to "lw_star_6.png"
    (loudest), each a four-pointed sparkle in a halo, larger and brighter
    with every step. The star canvas draws them at half size centred on the
    star and repaints a strip that starts 22 pixels above the tines' ends,
    so no picture is more than 88 pixels high. */
class StarArt
{
public:
    static constexpr int numStars = 6;
    static constexpr int maxSize = 88;

    /** Side of star k's square picture, 0 .. 5. */
    static int size (int k);

    static void paintStar (juce::Image& image, int k);
};
