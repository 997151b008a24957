#pragma once

#include "widgets/THListItem.h"

#include <functional>

/** A list row that acts when it is clicked while selected, where an ordinary
    row does nothing: a release inside the selected row (after a press it
    saw) calls callback. The zoom menu's "Minify" row undoes the minified
    layout this way. The scroll guard of ordinary rows does not apply. */
class ListItemWithCallback : public THListItem
{
public:
    ListItemWithCallback (juce::String text, THListItemStyle style);
    ~ListItemWithCallback() override;

    void mouseUp (const juce::MouseEvent& e) override;

    std::function<void()> callback;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListItemWithCallback)
};
