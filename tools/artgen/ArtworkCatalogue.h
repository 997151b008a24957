#pragma once

#include "tools/artgen/ArtFonts.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <string>
#include <vector>

/** Every picture the window loads, under the name it is looked up by, with
    its pixel size (twice the size at which it is drawn) and the painter that
    fills it. */
class ArtworkCatalogue
{
public:
    struct Picture
    {
        std::string name;
        int width;
        int height;
        std::function<void (juce::Image&)> paint;
    };

    explicit ArtworkCatalogue (const ArtFonts& fonts);

    const std::vector<Picture>& pictures() const { return entries; }

    /** A new, transparent picture of the entry's size, painted. */
    static juce::Image render (const Picture& picture);

    static std::string tipName (int tine);
    static std::string starName (int k);
    static std::string characterName (int position);

private:
    std::vector<Picture> entries;
};
