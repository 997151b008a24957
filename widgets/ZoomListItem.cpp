#include "widgets/ZoomListItem.h"

ZoomListItem::ZoomListItem (juce::String itemText, THListItemStyle itemStyle)
    : THListItem (std::move (itemText), std::move (itemStyle))
{
}

ZoomListItem::~ZoomListItem() = default;

void ZoomListItem::mouseDown (const juce::MouseEvent& e)
{
    if (isEnabled() && onPress)
        onPress();

    THListItem::mouseDown (e);
}
