/*
 * Pins down a pixel image that can be written as raw 32-bit values or drawn on through
 * juce::Graphics, both working on the same memory. Writes outside the image land on the nearest
 * edge pixel, while reads outside give 0. Colours are converted to premultiplied form when set,
 * and fading works on each byte separately. The image owns its pixel filter but does not run it on
 * writes.
 */
#include "widgets/DefaultPixelFilter.h"
#include "widgets/THDynamicImage.h"

#include <gtest/gtest.h>

namespace
{
    // Packs the bytes in memory order by copying them, so the expected values do not depend on how
    // the machine orders bytes in an integer.
    juce::uint32 bytesBGRA (int b, int g, int r, int a)
    {
        juce::uint32 value;
        const juce::uint8 bytes[] = { (juce::uint8) b, (juce::uint8) g, (juce::uint8) r, (juce::uint8) a };
        std::memcpy (&value, bytes, 4);
        return value;
    }

    // Reports its own deletion through a flag that must outlive it. It inverts its input, so a
    // pixel passed through it would visibly change.
    struct TrackedFilter : THPixelFilter
    {
        explicit TrackedFilter (bool& deletedFlag) : deleted (deletedFlag) {}
        ~TrackedFilter() override  { deleted = true; }
        void filterPixel (juce::uint32& out, juce::uint32 in) override  { out = ~in; }
        bool& deleted;
    };
}

TEST (THDynamicImage, StartsClearWithAWhiteColourAndTheDefaultFilter)
{
    THDynamicImage image (7, 5);

    EXPECT_EQ (image.width, 7);
    EXPECT_EQ (image.height, 5);
    EXPECT_EQ (image.image.getWidth(), 7);
    EXPECT_EQ (image.image.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (image.colour, juce::Colour (0xffffffff));
    EXPECT_EQ (image.pixel, 0u);
    EXPECT_NE (dynamic_cast<DefaultPixelFilter*> (image.filter.get()), nullptr);

    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ (image.getPixel (x, y), 0u);

    juce::uint32 out = 0;
    // Called directly: the default filter hands its input through unchanged.
    image.filter->filterPixel (out, 0x12345678u);
    EXPECT_EQ (out, 0x12345678u);
}

TEST (THDynamicImage, PixelWritesStayInsideTheImage)
{
    THDynamicImage image (6, 4);

    struct Case { int x, y, expectedX, expectedY; };
    const Case cases[] = {
        { 6 + 5, 4 + 5, 5, 3 },
        { -3, 2, 0, 2 },
        { 2, -9, 2, 0 },
        { std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0, 3 },
    };

    // Incremented before each write, so the cases store 2, 3, 4 and 5 and no check can pass on an
    // earlier case's value.
    juce::uint32 value = 1;
    for (auto& k : cases)
    {
        image.setPixel (k.x, k.y, ++value);
        EXPECT_EQ (image.getPixel (k.expectedX, k.expectedY), value) << k.x << " " << k.y;
    }

    // Reads are not limited to the edge as writes are: (0, 3) holds 5 by now, yet (0, 4) gives 0.
    for (auto p : { juce::Point<int> (-1, 0), { 0, -1 }, { 6, 0 }, { 0, 4 }, { 1000, 1000 } })
        EXPECT_EQ (image.getPixel (p.x, p.y), 0u);
}

TEST (THDynamicImage, ColourIsStoredPremultiplied)
{
    THDynamicImage image (2, 2);

    // Alpha 0x80 halves the colour bytes: red 255 becomes 128 and green 64 becomes 32, so the
    // stored pixel is 0x80802000, while the colour field keeps the original.
    image.setColour (juce::Colour (0x80ff4000));
    EXPECT_EQ (image.colour, juce::Colour (0x80ff4000));
    EXPECT_EQ (image.pixel, juce::Colour::fromFloatRGBA (128.0f / 255, 64.0f * 128 / 255 / 255, 0.0f, 128.0f / 255).getARGB());

    // Without a value argument, the write uses the pixel prepared by setColour.
    image.setPixel (1, 0);
    EXPECT_EQ (image.getPixel (1, 0), image.pixel);

    // The same pixel as the framework's own drawing leaves.
    const auto drawn = juce::Colour (0x80ff4000).getPixelARGB();
    EXPECT_NEAR (image.pixel >> 24, drawn.getAlpha(), 0);
    // The two conversions may round differently, so colour bytes may be one apart, but alpha must
    // match.
    EXPECT_NEAR ((image.pixel >> 16) & 0xff, drawn.getRed(), 1);
    EXPECT_NEAR ((image.pixel >> 8) & 0xff, drawn.getGreen(), 1);
}

TEST (THDynamicImage, FadeLowersEveryByteAndStopsAtZero)
{
    THDynamicImage image (3, 2);
    image.setPixel (0, 0, bytesBGRA (15, 40, 0, 5));
    image.setPixel (2, 1, bytesBGRA (255, 255, 255, 255));

    // The first amount is taken from alpha, the second from the colour bytes. Blue 15 - 20 stops
    // at 0 instead of wrapping, and green keeps 20 although alpha has reached 0.
    image.fade (10, 20);

    EXPECT_EQ (image.getPixel (0, 0), bytesBGRA (0, 20, 0, 0));
    EXPECT_EQ (image.getPixel (2, 1), bytesBGRA (235, 235, 235, 245));
    EXPECT_EQ (image.getPixel (1, 1), 0u);
}

TEST (THDynamicImage, PixelViewIsTheImageItself)
{
    THDynamicImage image (4, 4);

    {
        // The inner scope ends the drawing context before the pixels are read.
        juce::Graphics g (image.image);
        g.fillAll (juce::Colours::red);
    }
    EXPECT_EQ (image.getPixel (3, 3), juce::Colours::red.getARGB());

    image.setPixel (1, 2, juce::Colours::blue.getARGB());
    EXPECT_EQ (image.image.getPixelAt (1, 2), juce::Colours::blue);

    image.clear();
    EXPECT_EQ (image.image.getPixelAt (3, 3).getAlpha(), 0);
    EXPECT_EQ (image.getPixel (1, 2), 0u);
}

TEST (THDynamicImage, SetPixelFilterDeletesTheOldOne)
{
    // Declared outside the block because the last filter writes its flag while the image is being
    // destroyed.
    bool firstDeleted = false, secondDeleted = false;
    {
        THDynamicImage image (2, 2);
        image.setPixelFilter (new TrackedFilter (firstDeleted));
        // The image took ownership of the first filter, so replacing it deletes it; callers must
        // not keep or delete a pointer they have passed in.
        image.setPixelFilter (new TrackedFilter (secondDeleted));

        EXPECT_TRUE (firstDeleted);
        EXPECT_FALSE (secondDeleted);

        // Only held: drawing and pixel writes pass it by.
        image.setPixel (0, 0, 5u);
        EXPECT_EQ (image.getPixel (0, 0), 5u);
    }
    EXPECT_TRUE (secondDeleted);
}

TEST (THDynamicImage, SizesBelowOneAreOne)
{
    THDynamicImage image (0, -4);

    EXPECT_EQ (image.width, 1);
    EXPECT_EQ (image.height, 1);
    // With a 1 x 1 image, a write anywhere ends up in its single pixel.
    image.setPixel (5, 5, 9u);
    EXPECT_EQ (image.getPixel (0, 0), 9u);
}
