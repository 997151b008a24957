/*
 * Fills its bounds with one colour and forwards each mouse press to its delegate, if set.
 */
#include "widgets/THPlateView.h"

THPlateView::THPlateView() = default;

THPlateView::~THPlateView() = default;

void THPlateView::mouseDown (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->plateClicked();
}

void THPlateView::paint (juce::Graphics& g)
{
    g.fillAll (colour);
}
