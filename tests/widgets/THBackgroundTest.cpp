/*
 * Renders backgrounds off screen and reads single pixels back to pin down size, drawing order and
 * lifetime of the result. A render draws the fill, source image, delegate and the owner's element
 * components into an image at twice the owner's size. Painting is a separate step that stretches
 * the stored image over the owner, or the fallback image when no render exists. Component changes
 * therefore show only after another render. Small component types below put coloured squares at
 * known places, so a wrong offset, order or scale shows up as a wrong colour.
 */
#include "WidgetTestSupport.h"

#include "widgets/THBackground.h"
#include "widgets/THBackgroundElement.h"
#include "widgets/THBackgroundLayer.h"

#include <gtest/gtest.h>

namespace
{
    // The constructor joins the element to its parent, so the parent must already be constructed
    // and children stack in order of construction. The image is a solid square with its own size,
    // independent of the bounds.
    struct ElementComponent : juce::Component, THBackgroundElement
    {
        ElementComponent (juce::Component& parent, juce::Rectangle<int> bounds, juce::Colour colour, int size)
        {
            parent.addAndMakeVisible (*this);
            setBounds (bounds);
            setImage (solidImage (colour, size, size));
        }
    };

    // Adds no behaviour of its own; the type alone makes the owner's render skip the elements
    // below it.
    struct Layer : juce::Component, THBackgroundLayer {};

    // Being both kinds at once, its own image belongs to the owner's render while its children's
    // images do not.
    struct LayerElement : ElementComponent, THBackgroundLayer
    {
        using ElementComponent::ElementComponent;
    };

    // Records the size it is handed and paints a small rectangle in owner units, so the test can
    // tell whether the doubling is applied to the delegate's drawing and not to its arguments.
    struct RectangleDelegate : THBackground::Delegate
    {
        void paintBackground (juce::Graphics& g, float w, float h) override
        {
            width = w;
            height = h;
            g.setColour (juce::Colours::lime);
            g.fillRect (1, 1, 2, 2);
        }

        float width = 0, height = 0;
    };

    const juce::Colour fill (0xff7f7f7f);

    // Needs a successful render first: renderedImage is null before one, and again after a render
    // at an unusable size.
    juce::Colour pixelAt (const THBackground& b, int x, int y)
    {
        return b.renderedImage->getPixelAt (x, y);
    }
}

TEST (THBackground, StartsEmpty)
{
    THBackground background;

    EXPECT_EQ (background.delegate, nullptr);
    EXPECT_EQ (background.fillColour, fill);
    EXPECT_FALSE (background.sourceImage.isValid());
    EXPECT_FALSE (background.fallbackImage.isValid());
    EXPECT_EQ (background.dynamicImage, nullptr);
    EXPECT_EQ (background.renderedImage, nullptr);
}

TEST (THBackground, RenderTruncatesTheDoubledSizeAndFillsIt)
{
    juce::Component owner;
    THBackground background;
    background.fillColour = juce::Colour (0xff123456);

    // Doubling comes before truncation: 10.6 becomes 21.2 and then 21, where truncating first
    // would give 20. In the same way 5.2 becomes 10.4 and then 10.
    background.render (owner, 10.6f, 5.2f);

    ASSERT_NE (background.dynamicImage, nullptr);
    // The pointer refers to the image held inside dynamicImage, not to a copy, so its lifetime is
    // tied to that object.
    EXPECT_EQ (background.renderedImage, &background.dynamicImage->image);
    EXPECT_EQ (background.dynamicImage->width, 21);
    EXPECT_EQ (background.dynamicImage->height, 10);
    EXPECT_EQ (background.renderedImage->getWidth(), 21);
    EXPECT_EQ (background.renderedImage->getHeight(), 10);

    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 21; ++x)
            ASSERT_EQ (pixelAt (background, x, y), juce::Colour (0xff123456));
}

TEST (THBackground, SourceImageCoversTheWholeImage)
{
    juce::Component owner;
    THBackground background;
    background.sourceImage = solidImage (juce::Colours::blue, 3, 2);

    background.render (owner, 10.6f, 5.2f);

    // Stretched over 21.2 x 10.4, the source reaches past the last pixel.
    for (int y = 0; y < 10; ++y)
    {
        for (int x = 0; x < 21; ++x)
        {
            const auto p = pixelAt (background, x, y);
            // Enlarging a 3 x 2 image involves resampling, so the colours get a small tolerance,
            // while alpha must be full right up to the last row and column.
            ASSERT_EQ (p.getAlpha(), 255) << x << " " << y;
            ASSERT_GE (p.getBlue(), 250) << x << " " << y;
            ASSERT_LE (p.getRed(), 5) << x << " " << y;
        }
    }
}

TEST (THBackground, LayersDrawFillSourceDelegateThenElements)
{
    juce::Component owner;
    owner.setBounds (0, 0, 20, 20);
    THBackground background;
    background.sourceImage = solidImage (juce::Colours::blue, 4, 4);
    RectangleDelegate delegate;
    background.delegate = &delegate;
    // The box doubles to (4, 4, 2, 2) with its centre at (5, 5), and the 2 x 2 image is centred
    // there without being scaled.
    ElementComponent element (owner, { 2, 2, 1, 1 }, juce::Colours::red, 2);   // image over (4..6, 4..6)

    background.render (owner, 20.0f, 20.0f);

    EXPECT_EQ (delegate.width, 20.0f);
    EXPECT_EQ (delegate.height, 20.0f);

    // The delegate's (1, 1, 2, 2) in owner pixels is (2..6, 2..6) in the image.
    EXPECT_EQ (pixelAt (background, 2, 2), juce::Colours::lime);
    // Inside the delegate's rectangle but left of the element, so lime remains. At (4, 4) both
    // overlap and the element wins, being drawn later.
    EXPECT_EQ (pixelAt (background, 3, 5), juce::Colours::lime);
    EXPECT_EQ (pixelAt (background, 4, 4), juce::Colours::red);
    EXPECT_EQ (pixelAt (background, 5, 5), juce::Colours::red);
    // The far edges are exclusive: (6, 6) is just past both the rectangle and the element, leaving
    // the source image, which itself hides the fill.
    EXPECT_EQ (pixelAt (background, 6, 6), juce::Colours::blue);
    EXPECT_EQ (pixelAt (background, 1, 1), juce::Colours::blue);
}

// The owner's tree, with each element's image 4 x 4 centred on its doubled box:
//   owner 100 x 100
//   ├─ shown element (0, 0, 10, 10)                    drawn at (8, 8)
//   ├─ hidden container ─ element                      absent
//   ├─ hidden element                                  absent
//   ├─ container (50, 10) ─ element (5, 5, 10, 10)     drawn at (118, 38)
//   ├─ layer ─ element                                 absent
//   ├─ layer that is an element (50, 60, 10, 10)       drawn at (108, 128); its child absent
//   └─ outer element (0, 80, 20, 20), 8 x 8 green      drawn at (16, 176)
//      └─ inner element (0, 0, 20, 20), red            drawn at (18, 178), over the outer one
struct BackgroundTreeFixture : testing::Test
{
    // Member initialisers have run by now, so the elements made directly on the owner are already
    // its children, and the containers added here come after them in the child order.
    BackgroundTreeFixture()
    {
        owner.setBounds (0, 0, 100, 100);
        // Leaves the container invisible while the element inside stays visible itself, so only
        // the hidden ancestor can keep that element out.
        owner.addChildComponent (hiddenContainer);
        hiddenContainer.setBounds (20, 0, 20, 20);
        // The element's constructor made it visible, so it has to be hidden again here.
        hiddenElement.setVisible (false);
        owner.addAndMakeVisible (container);
        container.setBounds (50, 10, 40, 40);
        owner.addAndMakeVisible (layer);
        layer.setBounds (0, 50, 40, 30);
        background.fillColour = juce::Colours::black;
    }

    // Parents are declared before the elements because the elements' constructors add themselves
    // to them. Destruction runs in reverse, so children go first.
    juce::Component owner, hiddenContainer, container;
    Layer layer;
    ElementComponent shown { owner, { 0, 0, 10, 10 }, juce::Colours::red, 4 };
    ElementComponent inHiddenContainer { hiddenContainer, { 0, 0, 10, 10 }, juce::Colours::red, 4 };
    ElementComponent hiddenElement { owner, { 30, 30, 10, 10 }, juce::Colours::red, 4 };
    // Offsets add up through the container: (50, 10) plus (5, 5) gives a centre of (60, 20),
    // doubled to (120, 40). Half of the 4 x 4 image is then taken off, giving (118, 38).
    ElementComponent inContainer { container, { 5, 5, 10, 10 }, juce::Colours::red, 4 };
    ElementComponent inLayer { layer, { 0, 0, 10, 10 }, juce::Colours::red, 4 };
    LayerElement layerElement { owner, { 50, 60, 10, 10 }, juce::Colours::red, 4 };
    // Yellow and 20 x 20, it would cover the parent's red square completely if it were drawn, so a
    // mistake here cannot go unnoticed.
    ElementComponent inLayerElement { layerElement, { 0, 0, 10, 10 }, juce::Colours::yellow, 20 };
    ElementComponent outer { owner, { 0, 80, 20, 20 }, juce::Colours::lime, 8 };
    // Shares its centre with the outer element, so red inside green shows that a child is drawn
    // after its parent.
    ElementComponent inner { outer, { 0, 0, 20, 20 }, juce::Colours::red, 4 };
    THBackground background;
};

TEST_F (BackgroundTreeFixture, DrawsVisibleElementsOutsideLayersBackToFront)
{
    background.render (owner, 100.0f, 100.0f);

    // Every red pixel expected, and no other.
    juce::RectangleList<int> expectedRed;
    expectedRed.add ({ 8, 8, 4, 4 });
    expectedRed.add ({ 118, 38, 4, 4 });
    expectedRed.add ({ 108, 128, 4, 4 });
    expectedRed.add ({ 18, 178, 4, 4 });
    const juce::Rectangle<int> green (16, 176, 8, 8);

    for (int y = 0; y < 200; ++y)
    {
        for (int x = 0; x < 200; ++x)
        {
            // Red is tested before green because the inner square lies within the outer one.
            const auto expected = expectedRed.containsPoint ({ x, y }) ? juce::Colours::red
                                : green.contains (x, y)                ? juce::Colours::lime
                                                                       : juce::Colours::black;
            ASSERT_EQ (pixelAt (background, x, y), expected) << x << " " << y;
        }
    }
}

TEST_F (BackgroundTreeFixture, ChangesShowOnlyAtTheNextRender)
{
    background.render (owner, 100.0f, 100.0f);
    // The pixel at (9, 9) lies in this element's 4 x 4 square at (8, 8). The finished render holds
    // drawn pixels, so a new element image leaves it red.
    shown.setImage (solidImage (juce::Colours::blue, 4, 4));
    EXPECT_EQ (pixelAt (background, 9, 9), juce::Colours::red);

    // The arguments alone set the image size, here 100 x 120. Element positions come from
    // component bounds, so the square stays at (8, 8).
    background.render (owner, 50.0f, 60.0f);
    EXPECT_EQ (background.renderedImage, &background.dynamicImage->image);
    EXPECT_EQ (background.renderedImage->getWidth(), 100);
    EXPECT_EQ (background.renderedImage->getHeight(), 120);
    EXPECT_EQ (pixelAt (background, 9, 9), juce::Colours::blue);
}

TEST (THBackground, OwnerBelowHalfAPixelGetsNoImageUntilARealSize)
{
    juce::Component owner;
    THBackground background;

    // Starts from a real render so that the first unusable size has an image to drop.
    background.render (owner, 10.0f, 10.0f);
    ASSERT_NE (background.dynamicImage, nullptr);

    // One bad dimension is enough. 0.4 doubles to 0.8 and truncates to 0, and the list adds zero,
    // negative, NaN and infinite sizes.
    for (auto size : { juce::Point<float> (0.4f, 10.0f), { 10.0f, 0.0f }, { -3.0f, 10.0f },
                       { std::numeric_limits<float>::quiet_NaN(), 10.0f },
                       { std::numeric_limits<float>::infinity(), 10.0f } })
    {
        background.render (owner, size.x, size.y);
        EXPECT_EQ (background.dynamicImage, nullptr);
        EXPECT_EQ (background.renderedImage, nullptr);

        auto target = solidImage (juce::Colours::transparentBlack, 10, 10);
        juce::Graphics g (target);
        // With neither a render nor a fallback, painting must cope with the null pointer and leave
        // the target untouched.
        background.paint (g, 10.0f, 10.0f);
        EXPECT_EQ (target.getPixelAt (5, 5).getAlpha(), 0);
    }

    // The smallest width that works: 0.5 doubles to exactly 1.
    background.render (owner, 0.5f, 3.0f);
    ASSERT_NE (background.dynamicImage, nullptr);
    EXPECT_EQ (background.renderedImage->getWidth(), 1);
}

TEST (THBackground, OwnersPaintTheRenderStretchedOrElseTheFallback)
{
    juce::Component owner;
    THBackground background;
    background.fallbackImage = solidImage (juce::Colours::blue, 3, 3);

    // Captures the background by reference, so each call paints whatever state it has at that
    // moment.
    auto paintOwner = [&]
    {
        auto target = solidImage (juce::Colours::transparentBlack, 10, 10);
        juce::Graphics g (target);
        background.paint (g, 10.0f, 10.0f);
        return target;
    };

    // Resampling softens only the outermost pixels' edges.
    auto painted = paintOwner();
    EXPECT_EQ (painted.getPixelAt (5, 5), juce::Colours::blue);
    EXPECT_GE (painted.getPixelAt (0, 0).getAlpha(), 250);
    EXPECT_GE (painted.getPixelAt (9, 9).getAlpha(), 250);

    background.fillColour = juce::Colours::red;
    // The fallback is still set, so red at the centre shows that a render takes precedence. The 20
    // x 20 result is shrunk to 10 x 10.
    background.render (owner, 10.0f, 10.0f);
    painted = paintOwner();
    EXPECT_EQ (painted.getPixelAt (5, 5), juce::Colours::red);
    // Alpha is forced to full before comparing, since a corner pixel may come out slightly
    // translucent.
    EXPECT_EQ (painted.getPixelAt (0, 0).withAlpha (1.0f), juce::Colours::red);
    EXPECT_GE (painted.getPixelAt (9, 9).getAlpha(), 250);

    THBackground nothing;
    painted = [&]
    {
        auto target = solidImage (juce::Colours::transparentBlack, 10, 10);
        juce::Graphics g (target);
        nothing.paint (g, 10.0f, 10.0f);
        return target;
    }();
    EXPECT_EQ (painted.getPixelAt (5, 5).getAlpha(), 0);
}

TEST (THBackground, TransparentFillLeavesTheImageClear)
{
    juce::Component owner;
    THBackground background;
    background.fillColour = juce::Colour (0x00000000);

    background.render (owner, 4.0f, 4.0f);

    // Reads the raw pixel well inside the 8 x 8 result. Reads outside an image also give 0, so the
    // position matters.
    EXPECT_EQ (background.dynamicImage->getPixel (3, 3), 0u);
}
