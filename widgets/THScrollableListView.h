#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The viewport a scrolling list keeps its rows in, with a thin vertical
    scrollbar drawn by its own look-and-feel: a rounded track strip and a
    rounded thumb, the same whether or not the mouse is over it. */
class THScrollableListView : public juce::Viewport
{
public:
    class LAF : public juce::LookAndFeel_V4
    {
    public:
        LAF();
        ~LAF() override;

        /** Draws a vertical scrollbar without buttons whose thumb area starts
            at its top; position, orientation and mouse state are not used. */
        void drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                            bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                            bool isMouseOver, bool isMouseDown) override;

        float thumbCornerRadius = 2.0f;
        juce::Colour thumbColour { 0x00000000 };
        juce::Colour trackColour { 0x00000000 };
        float trackWidthFraction = 1.0f;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LAF)
    };

    THScrollableListView();

    /** Takes laf off the vertical scrollbar first, so that no scrollbar is
        left referring to a destroyed look-and-feel. */
    ~THScrollableListView() override;

    LAF laf;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (THScrollableListView)
};
