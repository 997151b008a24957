#pragma once

#include "widgets/THListItem.h"

#include <functional>

/** A zoom row of the zoom menu: an ordinary list row that tells its owner
    of every press before it takes the press. The zoom is process-wide, so
    another window's menu may have changed it since this list opened; the
    menu marks the row of the zoom in force there, and the release then
    chooses the row unless its zoom is the one in force. */
class ZoomListItem : public THListItem
{
public:
    ZoomListItem (juce::String text, THListItemStyle style);
    ~ZoomListItem() override;

    void mouseDown (const juce::MouseEvent& e) override;

    std::function<void()> onPress;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomListItem)
};
