#pragma once

#include "editor/PixelSizedImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A picture stretched over the component's bounds that lets the mouse
    through to whatever lies below it. The owner sets the picture; without
    one nothing is drawn. */
class ImageOverlay : public juce::Component
{
public:
    ImageOverlay();
    ~ImageOverlay() override;

    void paint (juce::Graphics& g) override;

    juce::Image image;

private:
    // The picture is double resolution and drawn under every repaint.
    PixelSizedImage pixelSized;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageOverlay)
};
