// Pictures drawn from copies at the screen's pixel size must look as if
// they were stretched from their double-resolution pictures every time.

#include "editor/ImageDrawing.h"
#include "editor/PixelSizedImage.h"
#include "editor/StarSprites.h"
#include "tests/editor/EditorTestSupport.h"

#include <cmath>

using namespace editortest;

namespace
{
/** A double-resolution picture with detail in every pixel and a soft,
    partly transparent edge, so any resampling difference shows. */
juce::Image detailedPicture (int width, int height)
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Opaque in the middle column and 4 less for each column away from it. At width 200,
            // column 50 has 55, and from column 36 outwards the value would be negative and is
            // held at 0.
            const auto alpha = (juce::uint8) juce::jlimit (0, 255, 255 - 4 * std::abs (x - width / 2));
            // The casts wrap round, so neighbouring pixels differ strongly: column 7 gives 259,
            // stored as 3.
            picture.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 37), (juce::uint8) (y * 53),
                                                    (juce::uint8) ((x * y) % 251), alpha));
        }
    return picture;
}

// An opaque ground makes the soft edges of a picture blend with something, so errors in alpha show
// up as colour.
juce::Image groundOf (int width, int height)
{
    return solidImage (width, height, juce::Colour (0xff204468));
}

int largestDifference (const juce::Image& a, const juce::Image& b)
{
    // Takes the worst channel of the worst pixel, so one wrong pixel can't be averaged away. The
    // loops follow the size of the first image, and both are expected to be equally large.
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            for (const auto difference : { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(),
                                           p.getBlue() - q.getBlue(), p.getAlpha() - q.getAlpha() })
                largest = juce::jmax (largest, std::abs (difference));
        }
    return largest;
}

/** A component that draws its picture either way, as a window would. */
class PictureComponent : public juce::Component
{
public:
    void paint (juce::Graphics& g) override
    {
        if (throughCopy)
            copy.draw (g, *this, picture, area);
        else
            drawImageStretched (g, picture, area);
    }

    juce::Image picture;
    juce::Rectangle<float> area;
    bool throughCopy = false;
    // Lives as long as the component, so a second paint can reuse what the first one prepared.
    PixelSizedImage copy;
};

juce::Image paintAtScale (PictureComponent& component, float scale)
{
    // The image has the size in screen pixels: 120 x 80 becomes 180 x 120 at scale 1.5 and 90 x 60
    // at 0.75.
    auto image = groundOf ((int) ((float) component.getWidth() * scale), (int) ((float) component.getHeight() * scale));
    juce::Graphics g (image);
    // The scale sits in the graphics context, as on a high-density screen, while the component
    // goes on drawing in its own coordinates.
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}
} // namespace

class PixelSizedDrawingTest : public GuiTest
{
};

TEST_F (PixelSizedDrawingTest, ACopyDrawsThePixelsOfTheStretchedPicture)
{
    PictureComponent component;
    component.setBounds (0, 0, 120, 80);
    component.picture = detailedPicture (200, 120);

    // One component serves all combinations, so its copy also has to follow each change of scale
    // or area. The left edge at 10.5 falls between pixels at scale 1 but on pixel 21 at scale 2.
    for (const auto scale : { 1.0f, 1.5f, 2.0f, 0.75f })
        for (const auto area : { juce::Rectangle<float> (0, 0, 120, 80), juce::Rectangle<float> (10, 6, 100, 60),
                                 juce::Rectangle<float> (10.5f, 6, 100, 60) })
        {
            component.area = area;
            component.throughCopy = false;
            const auto stretched = paintAtScale (component, scale);
            component.throughCopy = true;
            EXPECT_EQ (largestDifference (stretched, paintAtScale (component, scale)), 0)
                << "scale " << scale << ", area " << area.toString();

            // Drawn again from the kept copy.
            EXPECT_EQ (largestDifference (stretched, paintAtScale (component, scale)), 0);
        }
}

TEST_F (PixelSizedDrawingTest, ACopyFollowsANewPictureAndAReset)
{
    PictureComponent component;
    component.setBounds (0, 0, 60, 40);
    component.area = { 0, 0, 60, 40 };
    component.throughCopy = true;
    component.picture = solidImage (120, 80, juce::Colours::red);
    EXPECT_EQ (paintAtScale (component, 1.0f).getPixelAt (30, 20).getARGB(), juce::Colours::red.getARGB());

    // The new picture has the same size and area as the old one, so the change must be noticed by
    // something other than its dimensions.
    component.picture = solidImage (120, 80, juce::Colours::green);
    EXPECT_EQ (paintAtScale (component, 1.0f).getPixelAt (30, 20).getARGB(), juce::Colours::green.getARGB());

    // Pixels changed in place are seen after a reset.
    component.picture.clear (component.picture.getBounds(), juce::Colours::blue);
    component.copy.reset();
    EXPECT_EQ (paintAtScale (component, 1.0f).getPixelAt (30, 20).getARGB(), juce::Colours::blue.getARGB());
}

TEST_F (PixelSizedDrawingTest, StarSpritesDrawTheHalfSizePictureToWithinARoundingStep)
{
    const auto picture = detailedPicture (48, 40);
    // Shared by all steps and both opacities, so a sprite kept from an earlier draw must not show
    // up at the wrong place or strength.
    StarSprites sprites;

    // Places within a pixel as falling stars pass them, each met twice.
    for (int step = 0; step < 40; ++step)
        for (const float opacity : { 1.0f, 0.8f })
        {
            // The height repeats after 20 steps, while the column shifts by whole pixels. Steps 1
            // and 21 both lie at y = 15.9, at x = 21.37 and 20.37, so the same fraction of a pixel
            // is met again elsewhere.
            const juce::Rectangle<float> area (20.37f + (float) (step % 3), 15.0f + 0.9f * (float) (step % 20), 24.0f, 20.0f);

            auto direct = groundOf (80, 60);
            {
                juce::Graphics g (direct);
                // The direct drawing takes its opacity from the graphics context, while the
                // sprites are handed theirs as an argument.
                g.setOpacity (opacity);
                drawImageStretched (g, picture, area);
            }

            auto copied = groundOf (80, 60);
            {
                juce::Graphics g (copied);
                sprites.draw (g, picture, area, opacity);
            }

            // A dimmed copy is rounded once more, when it is blended.
            EXPECT_LE (largestDifference (direct, copied), opacity < 1.0f ? 2 : 1) << area.toString() << " at " << opacity;
        }
}
