#pragma once

#include "widgets/THList.h"

/** The zoom menu's list: its zoom rows are one radio group, and its last
    row, "Minify", an independent toggle. Choosing a zoom row leaves "Minify"
    as it is, and choosing "Minify" leaves the zoom selection as it is. */
class LullwickSettingsList : public THList
{
public:
    LullwickSettingsList();
    ~LullwickSettingsList() override;

    /** The key of the "Minify" row. */
    static constexpr int minifyKey = 6;

    void itemClicked (THListItem* item) override;

    void setMinifySelected (bool selected);

    /** Selects the zoom row of that key and deselects the other zoom rows
        (all of them for a key no zoom row has); "Minify" keeps its state. */
    void selectZoomRow (int key);

    /** The "Minify" row, or null before the rows are added. */
    THListItem* getMinifyRow() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LullwickSettingsList)
};
