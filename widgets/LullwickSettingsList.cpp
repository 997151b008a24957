/*
 * Keeps the zoom rows and "Minify" apart, updating the rows before the delegate hears of a click.
 */
#include "widgets/LullwickSettingsList.h"

LullwickSettingsList::LullwickSettingsList() = default;

LullwickSettingsList::~LullwickSettingsList() = default;

THListItem* LullwickSettingsList::getMinifyRow() const
{
    // The key serves as an index here, so "Minify" must sit at position 6.
    return items[minifyKey];
}

void LullwickSettingsList::itemClicked (THListItem* item)
{
    // A click only turns "Minify" on; turning it off takes setMinifySelected (false).
    if (item->key == minifyKey)
        setMinifySelected (true);
    else
        selectZoomRow (item->key);

    if (delegate != nullptr)
        delegate->listItemSelected (this, item);
}

void LullwickSettingsList::selectZoomRow (int key)
{
    for (auto* row : items)
    {
        if (row->key == minifyKey)
            continue;

        row->selected = row->key == key;
        row->repaint();

        // A key that no zoom row has leaves the header unchanged.
        if (row->key == key)
            showInHeader (*row);
    }
}

void LullwickSettingsList::setMinifySelected (bool selected)
{
    if (auto* row = getMinifyRow())
    {
        row->selected = selected;
        row->repaint();
    }
}
