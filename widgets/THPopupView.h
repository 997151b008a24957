#pragma once

#include "widgets/THBackground.h"
#include "widgets/THBackgroundLayer.h"
#include "widgets/THPlateView.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A component that its owner shows on top of a parent and hides again,
    optionally over a plate that covers the parent and closes the popup when
    pressed.

    The popup is drawn from its own background, rendered whenever it is
    resized: a nine-piece frame cut from one double-resolution frame image
    (its four quarters are the corners, the pixels along its middle lines the
    edges) around a flat centre colour. Being a background layer, it never
    appears in its parent's background. It is hidden while it is not a child
    of any component. */
class THPopupView : public juce::Component,
                    public THBackgroundLayer,
                    public THPlateView::Delegate,
                    public THBackground::Delegate
{
public:
    /** Told after each hide that took the popup off its parent. */
    class HideListener
    {
    public:
        virtual ~HideListener() = default;
        virtual void popupHidden (THPopupView* popup) = 0;
    };

    THPopupView();
    ~THPopupView() override;

    /** Gives the popup what it needs before it is shown or sized: parentToShowIn
        is where it and its plate appear, frame the frame image (null for
        none, which leaves the popup a flat centreColour 0xff202020). */
    void setupPopup (juce::Component* parentToShowIn, const juce::Image& frame, juce::Colour plateColour);

    /** Adds the plate (with withPlate) and then the popup to the parent as its
        front-most children, lays the popup out and repaints it. A component
        that is already a child keeps its place. */
    virtual void show();

    /** Takes the plate and the popup off the popup's parent and tells the hide
        listener; nothing happens while the popup has no parent. */
    virtual void hide();

    /** Cuts the eight frame pieces from frame and takes the centre colour from
        its middle pixel; a null image means no frame. */
    void setFrameImage (const juce::Image& frame);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void plateClicked() override;
    void paintBackground (juce::Graphics& g, float width, float height) override;

    juce::Component* parent = nullptr;   // not owned
    THPlateView plate;
    THBackground background;
    bool hasFrame = false;
    HideListener* hideListener = nullptr;   // not owned
    juce::Colour centreColour { 0x00000000 };
    juce::Image frameTop, frameLeft, frameRight, frameBottom;
    juce::Image frameTopLeft, frameTopRight, frameBottomLeft, frameBottomRight;
    float cornerSize = noFrameCornerSize;   // side of the square corners, in the popup's units
    bool withPlate = false;

    /** The corner size of a popup without a frame, for owners that inset
        their content by it. */
    static constexpr float noFrameCornerSize = 5.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (THPopupView)
};
