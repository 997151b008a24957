/*
 * Blurs a shape's coverage and paints it in one colour. draw fills the path in white on a
 * single-channel mask larger than the canvas, blur smooths that mask, and the result serves as a
 * stencil for the colour. blur runs the same line filter along rows and then columns, three times
 * over.
 */
#include "tools/artgen/SoftShadow.h"

#include <vector>

namespace
{
/** One box pass over a line of count values spaced stride bytes apart. */
void boxPass (juce::uint8* line, int count, int stride, int radius, std::vector<int>& scratch)
{
    // The sum still needs values that the loop has overwritten in line, so it reads them from this
    // copy.
    scratch.assign ((size_t) count, 0);

    for (int i = 0; i < count; ++i)
        scratch[(size_t) i] = line[i * stride];

    const int window = 2 * radius + 1;
    int sum = 0;

    for (int i = -radius; i <= radius; ++i)
        sum += (i >= 0 && i < count) ? scratch[(size_t) i] : 0;

    for (int i = 0; i < count; ++i)
    {
        line[i * stride] = (juce::uint8) ((sum + window / 2) / window);

        const int leaving = i - radius;
        const int entering = i + radius + 1;
        sum -= (leaving >= 0) ? scratch[(size_t) leaving] : 0;
        sum += (entering < count) ? scratch[(size_t) entering] : 0;
    }
}
} // namespace

void SoftShadow::blur (juce::Image& mask, int radius)
{
    if (radius <= 0)
        return;

    juce::Image::BitmapData pixels (mask, juce::Image::BitmapData::readWrite);
    std::vector<int> scratch;

    for (int pass = 0; pass < 3; ++pass)
    {
        for (int y = 0; y < pixels.height; ++y)
            boxPass (pixels.getLinePointer (y), pixels.width, pixels.pixelStride, radius, scratch);

        for (int x = 0; x < pixels.width; ++x)
            boxPass (pixels.getPixelPointer (x, 0), pixels.height, pixels.lineStride, radius, scratch);
    }
}

void SoftShadow::draw (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius,
                       juce::Point<float> offset, juce::Rectangle<int> canvas)
{
    // Three passes carry coverage at most 3 * radius pixels: with radius 2 a shape inside the
    // canvas spreads by 6 and has 8 to spare.
    const int margin = 4 * radius;
    juce::Image mask (juce::Image::SingleChannel, canvas.getWidth() + 2 * margin, canvas.getHeight() + 2 * margin,
                      true, juce::SoftwareImageType());
    {
        juce::Graphics maskGraphics (mask);
        maskGraphics.setColour (juce::Colours::white);
        maskGraphics.fillPath (path, juce::AffineTransform::translation ((float) (margin - canvas.getX()) + offset.x,
                                                                         (float) (margin - canvas.getY()) + offset.y));
    }

    blur (mask, radius);
    g.setColour (colour);
    g.drawImageAt (mask, canvas.getX() - margin, canvas.getY() - margin, true);
}
