#include "widgets/THPopupView.h"

THPopupView::THPopupView() = default;

THPopupView::~THPopupView() = default;

void THPopupView::setupPopup (juce::Component* parentToShowIn, const juce::Image& frame, juce::Colour plateColour)
{
    background.fillColour = juce::Colour (0x00000000);
    background.delegate = this;
    parent = parentToShowIn;
    hideListener = nullptr;
    centreColour = juce::Colour (0xff202020);
    setFrameImage (frame);
    plate.delegate = this;
    plate.colour = plateColour;
    withPlate = true;
}

void THPopupView::show()
{
    if (parent == nullptr)
        return;

    if (withPlate)
        parent->addAndMakeVisible (plate);

    parent->addAndMakeVisible (this);
    resized();
    repaint();
}

void THPopupView::hide()
{
    auto* currentParent = getParentComponent();

    if (currentParent == nullptr)
        return;

    if (withPlate)
        currentParent->removeChildComponent (&plate);

    currentParent->removeChildComponent (this);

    if (hideListener != nullptr)
        hideListener->popupHidden (this);
}

void THPopupView::setFrameImage (const juce::Image& frame)
{
    if (frame.isNull())
    {
        cornerSize = noFrameCornerSize;
        hasFrame = false;
        return;
    }

    const int w = frame.getWidth();
    const int h = frame.getHeight();
    const int b = w / 2;
    const int a = h / 2;
    cornerSize = (float) b * 0.5f;

    // Sub-images share the frame's pixels; a rectangle reaching outside the
    // frame is clipped to it, and an empty one gives a null piece. The left
    // edge is cut from the two rows just above the middle row, the right edge
    // from the row above it and the middle row itself.
    frameTopLeft     = frame.getClippedImage ({ 0,     0,     b, a });
    frameLeft        = frame.getClippedImage ({ 0,     a - 2, b, 2 });
    frameBottomLeft  = frame.getClippedImage ({ 0,     a,     b, a });
    frameTop         = frame.getClippedImage ({ b - 1, 0,     2, a });
    frameBottom      = frame.getClippedImage ({ b - 1, a,     2, a });
    frameTopRight    = frame.getClippedImage ({ b,     0,     b, a });
    frameRight       = frame.getClippedImage ({ b,     a - 1, b, 2 });
    frameBottomRight = frame.getClippedImage ({ b,     a,     b, a });

    centreColour = (b < w && a < h) ? frame.getPixelAt (b, a) : juce::Colour (0x00000000);
    hasFrame = true;
}

void THPopupView::paint (juce::Graphics& g)
{
    background.paint (g, (float) getWidth(), (float) getHeight());
}

void THPopupView::resized()
{
    if (parent != nullptr)
        plate.setBounds (0, 0, parent->getWidth(), parent->getHeight());

    background.render (*this, (float) getWidth(), (float) getHeight());
}

void THPopupView::plateClicked()
{
    hide();
}

void THPopupView::paintBackground (juce::Graphics& g, float w, float h)
{
    if (! hasFrame)
    {
        g.fillAll (centreColour);
        return;
    }

    const float c = cornerSize;

    // The render leaves the context with its transparent fill colour, whose
    // alpha would otherwise be the opacity the pieces are drawn at.
    g.setOpacity (1.0f);

    const auto drawPiece = [&g] (const juce::Image& piece, float x, float y, float width, float height)
    {
        // A popup smaller than two corners leaves an edge no room; drawing it
        // into a negative size would mirror it over its neighbours.
        if (piece.isValid() && width > 0.0f && height > 0.0f)
            g.drawImage (piece, { x, y, width, height }, juce::RectanglePlacement::stretchToFit);
    };

    drawPiece (frameTopLeft,     0.0f,  0.0f,  c,             c);
    drawPiece (frameTop,         c,     0.0f,  w - 2.0f * c,  c);
    drawPiece (frameTopRight,    w - c, 0.0f,  c,             c);
    drawPiece (frameRight,       w - c, c,     c,             h - 2.0f * c);
    drawPiece (frameBottomRight, w - c, h - c, c,             c);
    drawPiece (frameBottom,      c,     h - c, w - 2.0f * c,  c);
    drawPiece (frameBottomLeft,  0.0f,  h - c, c,             c);
    drawPiece (frameLeft,        0.0f,  c,     c,             h - 2.0f * c);

    g.setColour (centreColour);
    g.fillRect (juce::Rectangle<float> (c, c, w - 2.0f * c, h - 2.0f * c));
}
