#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The plain coloured sheet behind a shown popup. It covers the popup's
    parent, so a press anywhere outside the popup lands on it and tells the
    delegate (the popup, which hides itself). */
class THPlateView : public juce::Component
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void plateClicked() = 0;
    };

    THPlateView();
    ~THPlateView() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    Delegate* delegate = nullptr;   // not owned
    juce::Colour colour { 0x7f000000 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (THPlateView)
};
