/*
 * Checks the label style's defaults and how a background element places and draws its image and
 * label. Placement tests compare getLabelBounds with positions worked out by hand. Drawing tests
 * paint into a blank transparent image and use paintedArea to find which pixels were touched. The
 * bounds passed in supply only a width and height, while a separate origin says where that box
 * lies in the target. The last test goes through renderInto, which derives the box from the owner
 * component.
 */
#include "WidgetTestSupport.h"

#include "widgets/THBackgroundElement.h"
#include "widgets/THDynamicImage.h"
#include "widgets/THLabelStyle.h"

#include <gtest/gtest.h>

namespace
{
    // renderInto takes the owning component as an argument; here the element is its own owner.
    struct ElementComponent : juce::Component, THBackgroundElement {};

    // The box holding every pixel that is not transparent; empty when none is.
    juce::Rectangle<int> paintedArea (const juce::Image& image)
    {
        juce::Rectangle<int> area;
        bool any = false;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                {
                    // One pixel wide and high, so the union includes the last column: pixels 46 to
                    // 53 give a width of 8, not 7.
                    const juce::Rectangle<int> p (x, y, 1, 1);
                    area = any ? area.getUnion (p) : p;
                    any = true;
                }

        return area;
    }

    // Antialiased edges have low alpha, where premultiplied storage rounds the colour most, so the
    // most opaque pixel shows the text colour best. The first one wins a tie, and a blank image
    // gives transparent black.
    juce::Colour mostOpaquePixel (const juce::Image& image)
    {
        juce::Colour best;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                    best = image.getPixelAt (x, y);

        return best;
    }

    juce::Image blankImage (int w, int h)
    {
        // Must be cleared to transparent, since paintedArea counts any alpha above zero as
        // painted.
        return juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    }
}

TEST (THLabelStyle, ConstructorSetsEveryStateToTheGivenColour)
{
    const THLabelStyle style (juce::Colours::orange, 12.0f, juce::Font());

    EXPECT_EQ (style.position, THPlacement::below);
    EXPECT_EQ (style.textColour, juce::Colours::orange);
    EXPECT_EQ (style.selectedTextColour, juce::Colours::orange);
    EXPECT_EQ (style.pressedTextColour, juce::Colours::orange);
    EXPECT_EQ (style.backgroundColour, juce::Colour (0x00000000));
    EXPECT_EQ (style.selectedBackgroundColour, juce::Colour (0x00000000));
    EXPECT_EQ (style.pressedBackgroundColour, juce::Colour (0x00000000));
    EXPECT_EQ (style.cornerRadius, 3.0f);
    EXPECT_EQ (style.offsetX, 0.0f);
    EXPECT_EQ (style.offsetY, 0.0f);
    // The given height replaces that of the font passed in.
    EXPECT_EQ (style.font.getHeight(), 12.0f);
    EXPECT_EQ (style.fontHeight, 12.0f);
}

TEST (THLabelStyle, HeightZeroKeepsItsLabelBoxButGivesTheSmallestFont)
{
    const THLabelStyle style (juce::Colours::black, 0.0f, juce::Font());

    EXPECT_EQ (style.fontHeight, 0.0f);
    // JUCE limits font heights to at least 0.1, while fontHeight keeps the zero as given.
    EXPECT_FLOAT_EQ (style.font.getHeight(), 0.1f);

    ElementComponent element;
    element.setImageAndLabel ({}, "x", style);
    // The box is the style's fontHeight plus 5, so 0 gives 5, and 10 and 20 give 15 and 25 in the
    // tests below.
    EXPECT_EQ (element.getLabelBounds ({ 0, 0, 40, 20 }, { 0, 0 }).getHeight(), 5.0f);
}

TEST (THBackgroundElement, StartsWithoutImageOrLabel)
{
    ElementComponent element;

    EXPECT_FALSE (element.image.isValid());
    EXPECT_TRUE (element.label.isEmpty());
    EXPECT_EQ (element.imageWidth, 0.0f);
    EXPECT_EQ (element.imageHeight, 0.0f);
    EXPECT_EQ (element.labelStyle.textColour, juce::Colour (0xff020202));
    EXPECT_EQ (element.labelStyle.fontHeight, 18.0f);
    // An empty label gives an empty box at (0, 0), not one at the origin.
    EXPECT_EQ (element.getLabelBounds ({ 0, 0, 40, 20 }, { 100, 50 }), juce::Rectangle<float>());

    auto target = blankImage (50, 50);
    juce::Graphics g (target);
    element.drawElementImage (g, { 0, 0, 40, 20 }, { 5, 5 });
    element.drawElementLabel (g, { 0, 0, 40, 20 }, { 5, 5 });
    EXPECT_TRUE (paintedArea (target).isEmpty());
}

TEST (THBackgroundElement, LabelBoxForEveryPlacement)
{
    // An element 40 x 20 at (100, 50); the bounds' own x and y are never read.
    const juce::Rectangle<float> bounds (7.0f, 9.0f, 40.0f, 20.0f);
    const juce::Point<float> origin (100.0f, 50.0f);

    ElementComponent element;
    THLabelStyle style (juce::Colours::black, 10.0f, juce::Font());
    style.offsetX = 3.0f;
    style.offsetY = -2.0f;
    element.setImageAndLabel ({}, "Space", style);

    // Measured with the style's own font, because text widths differ between machines.
    const auto w = style.font.getStringWidthFloat ("Space");
    // With a zero width, left-aligned and right-aligned placements would coincide and the table
    // would prove little.
    ASSERT_GT (w, 0.0f);
    const auto h = 15.0f;

    struct Case { int position; float x, y; };
    // The element spans 100 to 140 across and 50 to 70 down, with its centre at (120, 60). A label
    // above therefore starts at 50 - 15 = 35, and one to the left ends at x = 100. The offsets are
    // added in the checks.
    const Case cases[] = {
        { 0, 120 - w / 2, 50 - h },
        { 1, 140, 60 - h / 2 },
        { 2, 120 - w / 2, 70 },
        { 3, 100 - w, 60 - h / 2 },
        { 4, 100, 50 - h },
        { 5, 140 - w, 50 - h },
        { 6, 100, 70 },
        { 7, 140 - w, 70 },
        { 8, 120 - w / 2, 60 - h / 2 },
        { 9, 0, 0 },     // at the offset from the image's corner
        { -1, 0, 0 },
    };

    for (auto& k : cases)
    {
        // Changed directly on the element, so the box has to be worked out anew on each call.
        element.labelStyle.position = k.position;
        const auto box = element.getLabelBounds (bounds, origin);

        EXPECT_FLOAT_EQ (box.getX(), k.x + 3.0f) << k.position;
        EXPECT_FLOAT_EQ (box.getY(), k.y - 2.0f) << k.position;
        EXPECT_FLOAT_EQ (box.getWidth(), w) << k.position;
        EXPECT_FLOAT_EQ (box.getHeight(), h) << k.position;
    }
}

TEST (THBackgroundElement, LabelTextSitsInItsBoxTowardsTheElement)
{
    // A 20-high font in a 25-high box: measured from the box's top, the text
    // sits 5 pixels lower when justified to the bottom than to the top, and
    // half that when centred.
    struct Case { int position; float shift; };
    // The first entry must stay first: its text offset is the baseline for all the others. The
    // last position, 12, is none of the placements and centres its text.
    const Case cases[] = {
        { THPlacement::below, 0.0f },
        { THPlacement::belowLeft, 0.0f },
        { THPlacement::belowRight, 0.0f },
        { THPlacement::above, 5.0f },
        { THPlacement::aboveLeft, 5.0f },
        { THPlacement::aboveRight, 5.0f },
        { THPlacement::right, 2.5f },
        { THPlacement::left, 2.5f },
        { THPlacement::centred, 2.5f },
        { 12, 2.5f },
    };

    int topOffset = 0;

    for (auto& k : cases)
    {
        ElementComponent element;
        THLabelStyle style (juce::Colours::red, 20.0f, juce::Font());
        style.position = k.position;
        element.setImageAndLabel ({}, "Hg", style);

        const juce::Rectangle<float> bounds (0, 0, 60, 40);
        // Leaves room on every side of the 60 x 40 element, so that no label is cut off by the 200
        // x 140 target.
        const juce::Point<float> origin (60, 40);
        // Rounded outwards so that text on a fractional edge still lies inside. For the label on
        // the right, the top is 60 - 12.5 = 47.5 and becomes 47, which is one reason the shift
        // below has a tolerance of a pixel.
        const auto box = element.getLabelBounds (bounds, origin).getSmallestIntegerContainer();

        auto target = blankImage (200, 140);
        {
            // The inner scope ends the drawing context before the pixels are read.
            juce::Graphics g (target);
            element.drawElementLabel (g, bounds, origin);
        }

        const auto painted = paintedArea (target);
        ASSERT_FALSE (painted.isEmpty()) << k.position;
        EXPECT_TRUE (box.contains (painted)) << k.position << " " << box.toString() << " " << painted.toString();
        // Alpha is set to full because even the strongest glyph pixel may be partly transparent.
        EXPECT_EQ (mostOpaquePixel (target).withAlpha (1.0f), juce::Colours::red) << k.position;

        const auto offset = painted.getY() - box.getY();
        if (k.position == THPlacement::below)
            topOffset = offset;

        EXPECT_NEAR ((float) (offset - topOffset), k.shift, 1.0f) << k.position;
    }
}

TEST (THBackgroundElement, ImageIsCentredOnTheBoxAndMovedByItsOffsetsOnly)
{
    ElementComponent element;
    element.setImage (solidImage (juce::Colours::red, 8, 6));
    EXPECT_EQ (element.imageWidth, 8.0f);
    EXPECT_EQ (element.imageHeight, 6.0f);

    element.label = "Room";
    const juce::Rectangle<float> bounds (0, 0, 60, 30);
    const juce::Point<float> origin (20, 40);
    const auto labelBox = element.getLabelBounds (bounds, origin);

    auto drawnArea = [&]
    {
        // A fresh target for each call, so that earlier drawings do not widen the area.
        auto target = blankImage (120, 120);
        juce::Graphics g (target);
        element.drawElementImage (g, bounds, origin);
        return paintedArea (target);
    };

    // The box's centre is (20 + 30, 40 + 15) = (50, 55); taking off half of 8 x 6 gives (46, 52).
    EXPECT_EQ (drawnArea(), juce::Rectangle<int> (46, 52, 8, 6));

    element.imageOffsetX = 5.0f;
    element.imageOffsetY = -2.0f;
    EXPECT_EQ (drawnArea(), juce::Rectangle<int> (51, 50, 8, 6));
    // The image's offsets must not move the label.
    EXPECT_EQ (element.getLabelBounds (bounds, origin), labelBox);

    // A null image also resets the stored size.
    element.setImage ({});
    EXPECT_EQ (element.imageWidth, 0.0f);
    EXPECT_TRUE (drawnArea().isEmpty());
}

TEST (THBackgroundElement, RenderIntoDrawsAroundTheOwnersDoubledBounds)
{
    juce::Component parent;
    ElementComponent element;
    parent.addAndMakeVisible (element);
    // The position (10, 20) inside the parent plays no part in the result; only the size does,
    // doubled from 30 x 15.
    element.setBounds (10, 20, 30, 15);
    element.setImage (solidImage (juce::Colours::red, 8, 6));

    THDynamicImage target (200, 200);
    element.renderInto (element, 20.0f, 40.0f, target);

    // The box is 60 x 30 at (20, 40); the image keeps its own pixel size.
    EXPECT_EQ (paintedArea (target.image), juce::Rectangle<int> (46, 52, 8, 6));
}
