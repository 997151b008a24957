#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A picture stretched over the component's bounds that lets the mouse
    through to whatever lies below it. The owner sets the picture; without
    one nothing is drawn.

    An owner that keeps the window's unmoving ground as one copy draws the
    picture into it through paintPicture and tells the overlay to leave its
    own painting out, so that a repaint copies the ground once instead of
    blending every layer of it again. */
class ImageOverlay : public juce::Component
{
public:
    ImageOverlay();
    ~ImageOverlay() override;

    void paint (juce::Graphics& g) override;

    /** Draws the overlay's pictures, in its own coordinates. */
    virtual void paintPicture (juce::Graphics& g);

    /** While set, paint draws nothing: the owner draws the pictures. */
    void setDrawnByOwner (bool drawnByOwner);

    juce::Image image;

private:
    bool drawnByOwner = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageOverlay)
};
