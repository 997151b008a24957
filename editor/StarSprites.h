#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <tuple>

/** Star pictures drawn at half size, kept as small copies for reuse.

    Falling stars all leave their tine's foot at the same speed, so they pass
    through the same few places within a pixel: a star drawn where another
    star of the same picture was drawn before, to within a rounding step, is
    copied instead of resampled from its double-resolution picture. Used
    only where the canvas is drawn at its own pixel size; elsewhere the
    pictures are stretched as usual. */
class StarSprites
{
public:
    /** Draws picture stretched into area at opacity. */
    void draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<float> area, float opacity);

private:
    using Key = std::tuple<const juce::ImagePixelData*, int, int>;

    const juce::Image& getSprite (const juce::Image& picture, juce::Rectangle<float> withinPixel);

    std::map<Key, juce::Image> sprites;
};
