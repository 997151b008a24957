#pragma once

#include "editor/ImageOverlay.h"

/** The metal comb behind the tines, stretched over the bounds, with the logo
    and labels drawn over it at half their pixel size near the top left.
    Lets the mouse through; draws only the pictures it has. */
class MusicBoxOverlay : public ImageOverlay
{
public:
    MusicBoxOverlay();
    ~MusicBoxOverlay() override;

    void paintPicture (juce::Graphics& g) override;

    juce::Image logoImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicBoxOverlay)
};
