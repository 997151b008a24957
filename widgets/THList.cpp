#include "widgets/THList.h"

#include "widgets/THListHeaderButton.h"

#include <algorithm>

THList::THList() = default;

THList::~THList() = default;

void THList::setup (THListStyle newStyle, juce::Component* parentToShowIn, Delegate* newDelegate)
{
    style = std::move (newStyle);
    setupPopup (parentToShowIn, style.frameImage, style.plateColour);
    delegate = newDelegate;

    if (style.header != nullptr)
        style.header->delegate = this;

    if (style.scrollable)
    {
        setupScrollView();
        addAndMakeVisible (scrollView);
    }
    else
    {
        addAndMakeVisible (content);
    }
}

void THList::setupScrollView()
{
    const auto& scrollbar = style.scrollbar;

    scrollView.setScrollBarsShown (true, false, false, false);
    scrollView.setScrollBarThickness ((int) scrollbar.thickness);
    scrollView.setViewedComponent (&content, false);

    auto& laf = scrollView.laf;
    laf.thumbCornerRadius = scrollbar.thumbCornerRadius;
    laf.thumbColour = scrollbar.thumbColour;
    laf.trackColour = scrollbar.trackColour;
    laf.trackWidthFraction = scrollbar.trackWidthFraction;

    // The list's own look-and-feel takes the background colour, so that the
    // framework's shared default, and every other scrollbar with it, keeps its own.
    laf.setColour (juce::ScrollBar::backgroundColourId, scrollbar.backgroundColour);
    scrollView.getVerticalScrollBar().setLookAndFeel (&laf);
}

void THList::addItem (THListItem* item)
{
    item->key = items.size();
    item->delegate = this;
    items.add (item);
}

void THList::selectItem (int key)
{
    for (auto* item : items)
    {
        item->selected = item->key == key;
        item->repaint();

        if (item->key == key)
            showInHeader (*item);
    }
}

void THList::showInHeader (THListItem& item)
{
    auto* header = style.header;

    if (header == nullptr)
        return;

    header->setText (item.shortText.isNotEmpty() ? item.shortText : item.text);

    if (item.style.hasIcon())
        header->setIcon (&item.style.icon, (int) item.style.iconWidth, (int) item.style.iconHeight);
}

void THList::hide()
{
    THPopupView::hide();
}

void THList::resized()
{
    const int margin = (int) cornerSize;
    const int innerWidth = getWidth() - 2 * margin;
    const int innerHeight = getHeight() - 2 * margin;

    if (style.scrollable)
    {
        scrollView.setBounds (margin, margin, innerWidth, innerHeight);
        // The rows leave room for the scrollbar as the style gives it, whatever
        // width the framework settled on.
        layOutItems ((int) ((float) innerWidth - (style.scrollbar.thickness + 4.0f)));
    }
    else
    {
        content.setBounds (margin, margin, innerWidth, innerHeight);
        layOutItems (innerWidth);
    }

    THPopupView::resized();
}

void THList::layOutItems (int contentWidth)
{
    const int columns = std::max (1, style.columns);
    const float n = (float) columns;
    const float itemWidth = ((float) contentWidth - (n - 1.0f) * style.columnGap) / n;
    const int rowHeight = (int) style.rowHeight;

    float x = 0.0f;
    float y = 0.0f;
    int column = 0;

    // Rows wrap on the count of items: an accumulated x can fall a hair short
    // of the width and keep an item on the row it has filled.
    for (auto* item : items)
    {
        item->setBounds ((int) x, (int) y, (int) itemWidth, rowHeight);

        if (++column == columns)
        {
            column = 0;
            x = 0.0f;
            y += (float) rowHeight + style.rowGap;
        }
        else
        {
            x += itemWidth + style.columnGap;
        }
    }

    if (! style.scrollable)
        return;

    if (column > 0)
        y += (float) rowHeight + style.rowGap;

    content.setBounds (0, 0, contentWidth, std::max (0, (int) (y - style.rowGap)));
}

void THList::buttonClicked (THButton*)
{
    show();
}

void THList::itemClicked (THListItem* item)
{
    selectItem (item->key);

    if (delegate != nullptr)
        delegate->listItemSelected (this, item);
}
