/*
 * Exercises one list row by itself: which press and release pairs count as a click, and where its
 * background, icon and text are drawn. The row sits in a parent component because its behaviour
 * depends on that parent: moving the parent between press and release stands for scrolling and
 * cancels the click, and disabling it disables the row. Clicks are collected by a recording
 * delegate, while looks are read from recorded paint operations, with the first glyph's position
 * showing how the text is aligned.
 */
#include "tests/widgets/PaintRecorder.h"
#include "tests/widgets/PointerEvents.h"
#include "widgets/THListItem.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Gives all six colours different values, so that a recorded colour tells exactly which field it
// was taken from.
THLabelStyle labelStyle()
{
    THLabelStyle style (juce::Colour (0xff112233), 14.0f, juce::Font());
    style.selectedTextColour = juce::Colour (0xff445566);
    style.pressedTextColour = juce::Colour (0xff778899);
    style.backgroundColour = juce::Colour (0xff000001);
    style.selectedBackgroundColour = juce::Colour (0xff000002);
    style.pressedBackgroundColour = juce::Colour (0xff000003);
    return style;
}

// The image is 4 by 4 while the tests ask for an icon of 10 by 10, so the drawn area shows that
// the style's size is used and not the image's.
juce::Image icon()
{
    juce::Image image (juce::Image::ARGB, 4, 4, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), juce::Colours::orange);
    return image;
}

struct ClickCounter : THListItem::Delegate
{
    void itemClicked (THListItem* item) override { clicked.push_back (item); }
    std::vector<THListItem*> clicked;
};

class ListItemTest : public ::testing::Test
{
protected:
    ListItemTest()
    {
        parent.setBounds (0, 0, 200, 200);
        parent.addAndMakeVisible (item);
        item.setBounds (0, 0, 80, 26);
        item.delegate = &counter;
    }

    /** The x of the first glyph drawn, and the width of the text in its font. */
    static std::pair<float, float> textStart (const std::vector<PaintRecorder::Operation>& ops, const juce::String& text)
    {
        // With no glyph drawn the x is -1, which no caller expects, so missing text fails the
        // comparison instead of reading past an empty list.
        const auto glyphs = PaintRecorder::only (ops, PaintRecorder::Kind::glyph);
        if (glyphs.empty())
            return { -1.0f, 0.0f };
        return { glyphs[0].area.getX(), glyphs[0].font.getStringWidthFloat (text) };
    }

    // The item is declared last and so destroyed first, before the delegate and the parent it
    // refers to.
    ClickCounter counter;
    juce::Component parent;
    // The empty image means no icon, so the text has the full 80 pixels of width in the tests that
    // use this item.
    THListItem item { "Row", THListItemStyle (labelStyle(), {}, 10.0f, 10.0f, 4.0f) };
};
} // namespace

TEST_F (ListItemTest, StartsUnkeyedUnselectedWithTheIconOnTheRight)
{
    // -1 marks a row that no list has numbered yet.
    EXPECT_EQ (item.key, -1);
    EXPECT_FALSE (item.selected);
    EXPECT_FALSE (item.parentYAtPress.has_value());
    EXPECT_EQ (item.style.iconOnRight, 1);
    EXPECT_EQ (item.style.iconMargin, 4.0f);
}

TEST_F (ListItemTest, ReleaseInsideExcludingTheRightAndBottomEdgesClicks)
{
    struct Case { float x, y; bool clicks; };
    // The right and bottom edges are outside here: on an 80 by 26 item, (79, 25) clicks but x = 80
    // or y = 26 does not.
    const Case cases[] = {
        { 0, 0, true }, { 79, 25, true }, { 80, 10, false }, { 10, 26, false }, { -1, 10, false }, { 10, -1, false },
    };

    for (const auto& c : cases)
    {
        counter.clicked.clear();
        pointer::press (item, 10, 10);
        ASSERT_TRUE (item.pressed);
        pointer::release (item, c.x, c.y);
        EXPECT_EQ (counter.clicked.size(), c.clicks ? 1u : 0u) << c.x << ", " << c.y;
        EXPECT_FALSE (item.pressed);
    }
}

TEST_F (ListItemTest, ParentMovingTwoPixelsOrMoreBetweenPressAndReleaseIsAScroll)
{
    // A shift of one pixel either way is tolerated as jitter; from two pixels on, up or down, the
    // gesture counts as a scroll and the click is dropped.
    for (int moved : { 0, 1, -1, 2, -2, 30 })
    {
        counter.clicked.clear();
        // Puts the parent back before each press, so that every distance is measured from the same
        // start.
        parent.setTopLeftPosition (0, 100);
        pointer::press (item, 10, 10);
        parent.setTopLeftPosition (0, 100 + moved);
        pointer::release (item, 10, 10);
        EXPECT_EQ (counter.clicked.size(), std::abs (moved) < 2 ? 1u : 0u) << moved;
    }
}

TEST_F (ListItemTest, NoClickWithoutASeenPressOrOnTheSelectedItem)
{
    // The pointer is well inside the item, so only the absence of an earlier press can stop this
    // click.
    pointer::release (item, 10, 10);
    EXPECT_TRUE (counter.clicked.empty());

    // A press ignored while disabled is not seen either.
    parent.setEnabled (false);
    pointer::press (item, 10, 10);
    parent.setEnabled (true);
    pointer::release (item, 10, 10);
    EXPECT_TRUE (counter.clicked.empty());

    // Choosing the row that is already chosen reports nothing, even with a complete press and
    // release.
    item.selected = true;
    pointer::click (item, 10, 10);
    EXPECT_TRUE (counter.clicked.empty());
}

TEST_F (ListItemTest, DisabledItemIgnoresPressesAndFadesItsText)
{
    parent.setEnabled (false);
    pointer::click (item, 10, 10);
    EXPECT_FALSE (item.pressed);
    EXPECT_TRUE (counter.clicked.empty());

    const auto glyphs = PaintRecorder::only (PaintRecorder::record (item), PaintRecorder::Kind::glyph);
    ASSERT_FALSE (glyphs.empty());
    // The text keeps its colour and drops to alpha 0x66, which is 102 of 255 or 40 percent.
    EXPECT_EQ (glyphs[0].colour, juce::Colour (0xff112233).withAlpha ((juce::uint8) 0x66));
}

TEST_F (ListItemTest, LooksFollowSelectedThenPressedThenNormal)
{
    struct Case { bool selected, pressed; juce::uint32 background, text; };
    // The last row fixes the precedence: an item both selected and pressed uses the selected
    // colours for background and text alike.
    const Case cases[] = {
        { false, false, 0xff000001, 0xff112233 },
        { false, true,  0xff000003, 0xff778899 },
        { true,  false, 0xff000002, 0xff445566 },
        { true,  true,  0xff000002, 0xff445566 },
    };

    for (const auto& c : cases)
    {
        item.selected = c.selected;
        item.pressed = c.pressed;
        const auto ops = PaintRecorder::record (item);
        const auto paths = PaintRecorder::only (ops, PaintRecorder::Kind::path);
        ASSERT_EQ (paths.size(), 1u);
        EXPECT_EQ (paths[0].pathData, PaintRecorder::roundedRectangle (0, 0, 80, 26, 3.0f));
        EXPECT_EQ (paths[0].colour, juce::Colour (c.background));
        EXPECT_EQ (PaintRecorder::only (ops, PaintRecorder::Kind::glyph)[0].colour, juce::Colour (c.text));
    }
}

TEST_F (ListItemTest, TextJustificationFollowsThePosition)
{
    // Position 2 centres the text, 1 aligns it right and 3 aligns it left. No icon takes up space,
    // so the expected x follows from the 80 pixel width and the measured text width alone.
    item.style.labelStyle.position = 2;
    auto [centredX, width] = textStart (PaintRecorder::record (item), "Row");
    EXPECT_NEAR (centredX, (80.0f - width) / 2.0f, 0.5f);

    item.style.labelStyle.position = 1;
    auto [rightX, rightWidth] = textStart (PaintRecorder::record (item), "Row");
    EXPECT_NEAR (rightX, 80.0f - rightWidth, 0.5f);

    item.style.labelStyle.position = 3;
    item.style.labelStyle.offsetX = 6.0f;
    // Left-aligned text begins at the horizontal offset.
    EXPECT_NEAR (textStart (PaintRecorder::record (item), "Row").first, 6.0f, 0.5f);
}

TEST_F (ListItemTest, IconAndTextBoxesOnEitherSide)
{
    THListItem row ("Row", THListItemStyle (labelStyle(), icon(), 10.0f, 10.0f, 4.0f));
    row.setBounds (0, 0, 100, 30);
    row.style.labelStyle.offsetX = 6.0f;
    row.style.labelStyle.position = 3;   // left-aligned, so the first glyph marks the box's x

    auto ops = PaintRecorder::record (row);
    auto images = PaintRecorder::only (ops, PaintRecorder::Kind::image);
    ASSERT_EQ (images.size(), 1u);
    // On the right the icon ends one margin short of the edge: 100 - 4 - 10 = 86. Vertically it is
    // centred: (30 - 10) / 2 = 10.
    EXPECT_EQ (images[0].area, juce::Rectangle<float> (86, 10, 10, 10));
    EXPECT_NEAR (textStart (ops, "Row").first, 6.0f, 0.5f);

    row.style.iconOnRight = 0;
    ops = PaintRecorder::record (row);
    EXPECT_EQ (PaintRecorder::only (ops, PaintRecorder::Kind::image)[0].area, juce::Rectangle<float> (4, 10, 10, 10));
    // With the icon on the left the text starts after the margin, the icon and the offset: 4 + 10
    // + 6 = 20.
    EXPECT_NEAR (textStart (ops, "Row").first, 20.0f, 0.5f);

    // The box is 80 wide either way: right-aligned text ends at its right edge.
    row.style.labelStyle.position = 1;
    auto [x, width] = textStart (PaintRecorder::record (row), "Row");
    // The box runs from 20 to 20 + 80 = 100, the row's right edge.
    EXPECT_NEAR (x + width, 100.0f, 0.5f);
}

TEST_F (ListItemTest, EmptyTextDrawsOnlyBackgroundAndIcon)
{
    THListItem row ("", THListItemStyle (labelStyle(), icon(), 10.0f, 10.0f, 4.0f));
    row.setBounds (0, 0, 100, 30);
    const auto ops = PaintRecorder::record (row);
    // Exactly two operations, with the background first so that the icon lies on top of it.
    ASSERT_EQ (ops.size(), 2u);
    EXPECT_EQ (ops[0].kind, PaintRecorder::Kind::path);
    EXPECT_EQ (ops[1].kind, PaintRecorder::Kind::image);
}
