#pragma once

#include "widgets/THBackgroundElement.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The kit's push button: drawn from a normal image, with optional images
    for the pressed and the disabled look, or as a plain dark box with the
    word "Button" while it has no image.

    A click is a usable press followed by a usable release inside the button,
    edges included. It is reported first to the delegate and then to onClick.
    The button is usable while the component (with its parents) is enabled
    and its own buttonEnabled flag is set; the disabled look follows
    buttonEnabled alone. Owners set the public fields directly. */
class THButton : public juce::Component,
                 public THBackgroundElement
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void buttonClicked (THButton* source) = 0;
    };

    THButton();
    ~THButton() override;

    /** Sets the normal image, the size of the box the images are drawn into
        (centred in the button) and the delegate; a valid down image is used
        while the button is pressed. */
    void setup (const juce::Image& normal, float width, float height,
                Delegate* newDelegate = nullptr, const juce::Image& down = {});

    /** Draws this image while pressed instead of dimming the normal one. */
    void setDownImage (const juce::Image& down);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The look of a button without a normal image. */
    virtual void drawDefaultButton (juce::Graphics& g);

    std::function<void (juce::Component*)> onClick;

    // The box the button's images are drawn into. These hide the background
    // element's fields of the same names, which size the element's own image.
    float imageWidth = 0.0f;
    float imageHeight = 0.0f;

    juce::Image normalImage;     // null: the default drawing
    juce::Image downImage;
    juce::Image disabledImage;   // drawn while buttonEnabled is off
    bool useDownImage = false;
    Delegate* delegate = nullptr;   // not owned
    bool showLabel = true;
    bool buttonEnabled = true;
    bool pressed = false;

protected:
    bool isUsable() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (THButton)
};
