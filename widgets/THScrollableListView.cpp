/*
 * Draws a scrollbar for a viewport as two rounded rectangles, the track first so that the thumb
 * lies on top.
 */
#include "widgets/THScrollableListView.h"

THScrollableListView::LAF::LAF() = default;

THScrollableListView::LAF::~LAF() = default;

void THScrollableListView::LAF::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int, int, int width, int height,
                                               bool, int thumbStartPosition, int thumbSize, bool, bool)
{
    // Both colours start fully transparent, so the bar stays invisible until laf is given others.
    g.setColour (trackColour);
    const auto trackWidth = (float) width * trackWidthFraction;
    // Centres the strip: width 10 and fraction 0.5 give 5 wide at x 2.5.
    const auto trackX = (float) ((double) width * 0.5 - (double) trackWidth * 0.5);
    g.fillRoundedRectangle (trackX, 0.0f, trackWidth, (float) (height - 2), thumbCornerRadius);

    g.setColour (thumbColour);
    g.fillRoundedRectangle (0.0f, (float) thumbStartPosition, (float) width, (float) (thumbSize - 2), thumbCornerRadius);
}

THScrollableListView::THScrollableListView()
    : juce::Viewport (juce::String())
{
}

THScrollableListView::~THScrollableListView()
{
    // Sends the look-and-feel change notice only when the scrollbar had one
    // of its own.
    getVerticalScrollBar().setLookAndFeel (nullptr);
}
