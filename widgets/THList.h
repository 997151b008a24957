#pragma once

#include "widgets/THButton.h"
#include "widgets/THListItem.h"
#include "widgets/THListStyle.h"
#include "widgets/THPopupView.h"
#include "widgets/THScrollableListView.h"

/** The kit's pop-up list: rows of THListItems in a grid of rows and columns,
    optionally inside a scrolling viewport, with one row selected by its key.

    It opens through buttonClicked (a click on its header, or its owner) and
    closes when its plate is pressed or its owner or delegate hides it. A
    chosen row is selected first and then reported to the delegate; the list
    does not hide itself. The rows lie in content's coordinates: content has
    the list's inner size, or, in a scrolling list, the height of its rows. */
class THList : public THPopupView,
               public THButton::Delegate,
               public THListItem::Delegate
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void listItemSelected (THList* list, THListItem* item) = 0;

        /** Spare hook for subclasses; the kit never calls it. */
        virtual void reservedListHook() {}
    };

    THList();
    ~THList() override;

    /** Called once by the owner before the list is shown. */
    void setup (THListStyle newStyle, juce::Component* parentToShowIn, Delegate* newDelegate);

    /** Gives the item its key (its place) and this list as its delegate, and
        takes ownership; the caller adds the item, visible, to content. */
    void addItem (THListItem* item);

    /** Selects the item with that key and deselects the others; a key no item
        has leaves none selected and the header as it was. */
    void selectItem (int key);

    void hide() override;
    void resized() override;
    void buttonClicked (THButton* source) override;
    void itemClicked (THListItem* item) override;

    THListStyle style { {}, 20.0f, juce::Colour (0x7f000000), THScrollbarStyle() };
    Delegate* delegate = nullptr;   // not owned
    juce::Component content;
    THScrollableListView scrollView;
    juce::OwnedArray<THListItem> items;

protected:
    /** Shows the item's short text (or its text) and its icon, when it has
        one, in the style's header. */
    void showInHeader (THListItem& item);

private:
    void setupScrollView();
    void layOutItems (int contentWidth);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (THList)
};
