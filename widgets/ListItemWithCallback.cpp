/*
 * Judges the click by the row's state before the base class handles the release, then runs the
 * callback last.
 */
#include "widgets/ListItemWithCallback.h"

ListItemWithCallback::ListItemWithCallback (juce::String itemText, THListItemStyle itemStyle)
    : THListItem (std::move (itemText), std::move (itemStyle))
{
}

ListItemWithCallback::~ListItemWithCallback() = default;

void ListItemWithCallback::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // Taken before the ordinary release, which ends the press.
    const bool releasedOnSelectedRow = isInside (e) && selected && parentYAtPress.has_value();

    THListItem::mouseUp (e);

    // Calling an empty std::function throws, so a row may leave callback unset.
    if (releasedOnSelectedRow && callback)
        callback();
}
