/*
 * Tests a list of rows from layout to selection: how items are placed in columns, how the content
 * scrolls, and how a choice reaches the header and the delegate. Rows are added to the list and
 * placed on its content component; giving the list a size then lays them out, so style and corner
 * size are set before the bounds. A click travels from a row to the list, which updates the
 * selection and then tells its delegate. A header button shows the chosen item and opens the list,
 * and a plate behind it closes the list when clicked.
 */
#include "tests/widgets/PaintRecorder.h"
#include "tests/widgets/PointerEvents.h"
#include "widgets/THList.h"
#include "widgets/THListHeaderButton.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The icon is 12 wide and 8 high. The two differ so that a swap of width and height in the header
// would be noticed.
THListItemStyle rowStyle (juce::Image icon = {})
{
    return THListItemStyle (THLabelStyle (juce::Colours::white, 14.0f, juce::Font()), icon, 12.0f, 8.0f, 2.0f);
}

juce::Image solid (juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 6, 6, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), colour);
    return image;
}

// Calls pile up in lists and items until a test clears them, whereas selectedAtCall is rebuilt on
// each call and describes only the latest one.
struct SelectionRecorder : THList::Delegate
{
    void listItemSelected (THList* list, THListItem* item) override
    {
        lists.push_back (list);
        items.push_back (item);

        // What the delegate sees when it hears of the choice.
        selectedAtCall.clear();
        for (auto* row : list->items)
            if (row->selected)
                selectedAtCall.push_back (row->key);
    }

    std::vector<THList*> lists;
    std::vector<THListItem*> items;
    std::vector<int> selectedAtCall;
};

class ListTest : public ::testing::Test
{
protected:
    ListTest()
    {
        parent.setBounds (0, 0, 400, 400);
    }

    /** A list of count rows, set up with style and filled as an owner does. */
    void build (THListStyle style, int count)
    {
        list.setup (style, &parent, &recorder);
        for (int i = 0; i < count; ++i)
        {
            auto* row = new THListItem ("Row " + juce::String (i), rowStyle());
            // Adding gives the row its key and makes the list its delegate; showing it on the
            // content is a separate step, done next.
            list.addItem (row);
            list.content.addAndMakeVisible (row);
        }
    }

    static THListStyle plainStyle (float rowHeight = 26.0f)
    {
        return THListStyle ({}, rowHeight, juce::Colour (0x7f000000), THScrollbarStyle());
    }

    // Uses the key as an index, which works because keys are given in the order of adding, from 0.
    // The bounds are relative to the row's parent, the content component, and not to the list.
    juce::Rectangle<int> boundsOf (int key) const { return list.items[key]->getBounds(); }

    // The list is declared last and so destroyed first, while the parent and the recorder it was
    // set up with still exist.
    juce::Component parent;
    SelectionRecorder recorder;
    THList list;
};
} // namespace

TEST_F (ListTest, DefaultsAndAddItem)
{
    // The defaults must be read before build, which replaces the style.
    EXPECT_EQ (list.style.rowHeight, 20.0f);
    EXPECT_EQ (list.style.plateColour, juce::Colour (0x7f000000));
    EXPECT_EQ (list.style.columns, 1);
    EXPECT_FALSE (list.style.scrollable);
    EXPECT_EQ (list.style.header, nullptr);

    const THScrollbarStyle scrollbar;
    EXPECT_EQ (scrollbar.trackColour, juce::Colour (0xa0202020));
    EXPECT_EQ (scrollbar.thumbColour, juce::Colour (0xa0ffffff));
    EXPECT_EQ (scrollbar.thickness, 5.0f);
    EXPECT_EQ (scrollbar.thumbCornerRadius, 3.0f);

    build (plainStyle(), 3);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ (list.items[k]->key, k);
        EXPECT_EQ (list.items[k]->delegate, &list);
    }
    EXPECT_EQ (list.content.getParentComponent(), &list);
    EXPECT_EQ (list.plate.colour, juce::Colour (0x7f000000));
}

TEST_F (ListTest, OneColumnFillsTheInnerWidthRowByRow)
{
    build (plainStyle(), 7);
    // Without this the content would be inset by the corner size on every side. It has to come
    // before setBounds, which triggers the layout.
    list.cornerSize = 0.0f;
    list.setBounds (25, 30, 80, 182);

    EXPECT_EQ (list.content.getBounds(), juce::Rectangle<int> (0, 0, 80, 182));
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ (boundsOf (k), juce::Rectangle<int> (0, 26 * k, 80, 26)) << k;
}

TEST_F (ListTest, ColumnsShareTheWidthAfterTheirGaps)
{
    auto style = plainStyle (20.0f);
    style.columns = 2;
    style.columnGap = 4.0f;
    style.rowGap = 3.0f;
    build (style, 3);
    list.setBounds (0, 0, 110, 100);   // no frame: corner size 5, content 100 wide

    EXPECT_EQ (list.content.getBounds(), juce::Rectangle<int> (5, 5, 100, 90));
    // Two columns share what the gap leaves: (100 - 4) / 2 = 48. The second starts at 48 + 4 = 52,
    // and the second row at 20 + 3 = 23.
    EXPECT_EQ (boundsOf (0), juce::Rectangle<int> (0, 0, 48, 20));
    EXPECT_EQ (boundsOf (1), juce::Rectangle<int> (52, 0, 48, 20));
    EXPECT_EQ (boundsOf (2), juce::Rectangle<int> (0, 23, 48, 20));
}

TEST_F (ListTest, RowsWrapOnTheItemCountWhereTheSumOfWidthsFallsShort)
{
    // Neither 100 / 6 nor 100 / 7 is exact in floating point, so adding up item widths may miss
    // 100 by a little. A wrap decided by that sum could come an item late; one decided by the item
    // count cannot.
    for (int columns : { 6, 7 })
    {
        THList grid;
        auto style = plainStyle (10.0f);
        style.columns = columns;
        grid.setup (style, &parent, nullptr);
        for (int i = 0; i < 2 * columns; ++i)
        {
            auto* row = new THListItem ("x", rowStyle());
            grid.addItem (row);
            grid.content.addAndMakeVisible (row);
        }
        grid.cornerSize = 0.0f;
        grid.setBounds (0, 0, 100, 40);

        // The first row's items, with indexes below columns, stay at y = 0, and the next one
        // starts the row at y = 10.
        for (int i = 0; i < 2 * columns; ++i)
            EXPECT_EQ (grid.items[i]->getY(), i < columns ? 0 : 10) << columns << " columns, item " << i;

        EXPECT_EQ (grid.items[columns]->getX(), 0) << columns;
        // Allows two pixels at the right edge for rounding to whole pixels.
        EXPECT_GE (grid.items[columns - 1]->getRight(), 98) << columns;
    }
}

TEST_F (ListTest, ColumnsBelowOneLayOutAsOne)
{
    auto style = plainStyle (10.0f);
    // Taken literally, zero columns would mean dividing the width by zero.
    style.columns = 0;
    build (style, 2);
    list.cornerSize = 0.0f;
    list.setBounds (0, 0, 50, 50);
    EXPECT_EQ (boundsOf (0), juce::Rectangle<int> (0, 0, 50, 10));
    EXPECT_EQ (boundsOf (1), juce::Rectangle<int> (0, 10, 50, 10));

    list.style.columns = -3;
    // Changing the style alone moves nothing. The new width of 60 forces a layout with the
    // negative column count.
    list.setSize (60, 50);
    EXPECT_EQ (boundsOf (1), juce::Rectangle<int> (0, 10, 60, 10));
}

TEST_F (ListTest, ScrollingContentIsAsTallAsItsRows)
{
    auto style = plainStyle (20.0f);
    style.scrollable = true;
    style.columns = 2;
    style.scrollbar.thickness = 5.0f;
    build (style, 5);
    list.setBounds (0, 0, 100, 50);

    EXPECT_EQ (list.scrollView.getParentComponent(), &list);
    EXPECT_EQ (list.scrollView.getViewedComponent(), &list.content);
    EXPECT_EQ (list.scrollView.getBounds(), juce::Rectangle<int> (5, 5, 90, 40));
    EXPECT_EQ (list.content.getHeight(), 60);   // three rows, the last holding one item
    EXPECT_EQ (list.content.getWidth(), 81);    // 90 less the scrollbar's 5 and 4 more
    // Half of 81 is 40.5, cut to 40 whole pixels. Key 4 is alone on the third row, at 2 * 20 = 40.
    EXPECT_EQ (boundsOf (4), juce::Rectangle<int> (0, 40, 40, 20));

    // Full last row: no extra row; an empty list: no height at all.
    list.items.removeLast();
    // Removing an item does not lay the list out again, so the test asks for it. Four items in two
    // columns fill two rows of 20.
    list.resized();
    EXPECT_EQ (list.content.getHeight(), 40);
    list.items.clear();
    list.resized();
    EXPECT_EQ (list.content.getHeight(), 0);
}

TEST_F (ListTest, ScrollingBetweenPressAndReleaseIsNoChoice)
{
    auto style = plainStyle (20.0f);
    style.scrollable = true;
    build (style, 10);
    // The view is 60 - 2 * 5 = 50 high and the content 10 * 20 = 200, which leaves room for the
    // scroll positions used below.
    list.setBounds (0, 0, 100, 60);
    auto& row = *list.items[3];

    for (int scrolled : { 1, 2 })
    {
        recorder.items.clear();
        list.scrollView.setViewPosition (0, 20);
        pointer::press (row, 5, 5);
        // Scrolling moves the content, which is the row's parent, so the row sees its parent shift
        // although the pointer stays at the same place on it.
        list.scrollView.setViewPosition (0, 20 + scrolled);
        pointer::release (row, 5, 5);
        EXPECT_EQ (recorder.items.size(), scrolled < 2 ? 1u : 0u) << scrolled;
        // The first pass selects the row, and a selected row does not report clicks. Left
        // selected, it would make the second pass succeed for the wrong reason.
        row.selected = false;
    }
}

TEST_F (ListTest, ScrollSetupLeavesTheSharedLookAndFeelAlone)
{
    // This look-and-feel is shared by the whole process, so a colour set on it would show up in
    // every other component that uses it.
    auto& shared = juce::LookAndFeel::getDefaultLookAndFeel();
    const auto before = shared.findColour (juce::ScrollBar::backgroundColourId);

    auto style = plainStyle();
    style.scrollable = true;
    style.scrollbar.backgroundColour = juce::Colour (0xff123456);
    style.scrollbar.thumbColour = juce::Colour (0xff00ff00);
    style.scrollbar.trackWidthFraction = 0.4f;
    build (style, 2);

    EXPECT_EQ (shared.findColour (juce::ScrollBar::backgroundColourId), before);

    auto& scrollbar = list.scrollView.getVerticalScrollBar();
    EXPECT_EQ (&scrollbar.getLookAndFeel(), &list.scrollView.laf);
    EXPECT_EQ (scrollbar.findColour (juce::ScrollBar::backgroundColourId), juce::Colour (0xff123456));
    EXPECT_EQ (list.scrollView.laf.thumbColour, juce::Colour (0xff00ff00));
    EXPECT_EQ (list.scrollView.laf.trackWidthFraction, 0.4f);
    // 3 comes from the scrollbar style's default and replaces the 2 that the look-and-feel starts
    // with.
    EXPECT_EQ (list.scrollView.laf.thumbCornerRadius, 3.0f);
    EXPECT_EQ (list.scrollView.getScrollBarThickness(), 5);
    EXPECT_FALSE (list.scrollView.isHorizontalScrollBarShown());
}

TEST_F (ListTest, ScrollbarDrawsTrackAndThumb)
{
    THScrollableListView::LAF laf;
    EXPECT_EQ (laf.thumbCornerRadius, 2.0f);
    laf.trackWidthFraction = 0.4f;
    laf.trackColour = juce::Colour (0xff0000aa);
    laf.thumbColour = juce::Colour (0xff00aa00);

    juce::ScrollBar scrollbar (true);
    const auto ops = PaintRecorder::recordDrawing ([&] (juce::Graphics& g) {
        // A vertical bar 5 wide and 100 high, whose thumb starts at 30 and is 40 long.
        laf.drawScrollbar (g, scrollbar, 0, 0, 5, 100, true, 30, 40, true, true);
    });

    ASSERT_EQ (ops.size(), 2u);
    // The track takes 0.4 of the width, 5 * 0.4 = 2, centred at (5 - 2) / 2 = 1.5. Its height is 2
    // less than the bar's 100.
    EXPECT_EQ (ops[0].pathData, PaintRecorder::roundedRectangle (1.5f, 0.0f, 2.0f, 98.0f, 2.0f));
    EXPECT_EQ (ops[0].colour, juce::Colour (0xff0000aa));
    // The thumb keeps the full width of 5 and is also drawn 2 shorter, 38 instead of 40.
    EXPECT_EQ (ops[1].pathData, PaintRecorder::roundedRectangle (0.0f, 30.0f, 5.0f, 38.0f, 2.0f));
    EXPECT_EQ (ops[1].colour, juce::Colour (0xff00aa00));
}

TEST_F (ListTest, SelectByKeyShowsTheItemInTheHeader)
{
    THListHeaderButton header;
    auto style = plainStyle();
    style.header = &header;
    build (style, 0);
    EXPECT_EQ (header.delegate, &list);

    auto* plain = new THListItem ("Hundred percent", rowStyle());
    plain->shortText = "100";
    auto* withIcon = new THListItem ("Large", rowStyle (solid (juce::Colours::red)));
    // Neither item is put on the content: selecting by key works on the list's items, shown or
    // not.
    list.addItem (plain);
    list.addItem (withIcon);

    list.selectItem (1);
    EXPECT_TRUE (withIcon->selected);
    EXPECT_FALSE (plain->selected);
    EXPECT_EQ (header.text, "Large");
    EXPECT_EQ (header.icon, withIcon->style.icon);
    // The size is the row style's 12 by 8, not the 6 by 6 of the image itself.
    EXPECT_EQ (header.iconWidth, 12);
    EXPECT_EQ (header.iconHeight, 8);

    // The short text wins; an item without an icon leaves the header's.
    list.selectItem (0);
    EXPECT_EQ (header.text, "100");
    EXPECT_EQ (header.icon, withIcon->style.icon);

    // A key that no item has: none selected, the header as it was.
    list.selectItem (9);
    EXPECT_FALSE (plain->selected || withIcon->selected);
    EXPECT_EQ (header.text, "100");

    // The header holds its own reference: the item may go.
    const auto iconPixel = withIcon->style.icon.getPixelAt (0, 0);
    list.items.removeObject (withIcon);
    EXPECT_EQ (header.icon.getPixelAt (0, 0), iconPixel);
    EXPECT_FALSE (PaintRecorder::record (header).empty());
}

TEST_F (ListTest, HeaderClickShowsTheList)
{
    THListHeaderButton header;
    header.setBounds (0, 0, 80, 20);
    auto style = plainStyle();
    style.header = &header;
    build (style, 2);

    pointer::click (header);
    // One click on the header places both the list and its plate in the parent given to setup.
    EXPECT_EQ (list.getParentComponent(), &parent);
    EXPECT_EQ (list.plate.getParentComponent(), &parent);

    pointer::click (list.plate, 300, 300);
    EXPECT_EQ (list.getParentComponent(), nullptr);
}

TEST_F (ListTest, ClickedItemIsTheOnlySelectedOneBeforeTheDelegateHears)
{
    build (plainStyle(), 3);
    list.setBounds (0, 0, 100, 100);
    list.show();
    // Another row is selected first, so that the click has to clear it as well as select its own.
    list.selectItem (0);

    pointer::click (*list.items[2], 5, 5);
    ASSERT_EQ (recorder.items.size(), 1u);
    EXPECT_EQ (recorder.items[0], list.items[2]);
    EXPECT_EQ (recorder.lists[0], &list);
    // The snapshot was taken inside the callback: row 0 was already deselected and row 2 selected
    // by then.
    EXPECT_EQ (recorder.selectedAtCall, std::vector<int> { 2 });

    // The list leaves hiding to its delegate.
    EXPECT_EQ (list.getParentComponent(), &parent);

    // Without a delegate a click only selects.
    list.delegate = nullptr;
    // The earlier choice, row 2, must still be cleared when there is nobody to tell.
    pointer::click (*list.items[1], 5, 5);
    EXPECT_TRUE (list.items[1]->selected);
    EXPECT_FALSE (list.items[2]->selected);
}
