#include "widgets/THDynamicImage.h"

#include "widgets/DefaultPixelFilter.h"

#include <cstring>

THDynamicImage::THDynamicImage (int newWidth, int newHeight)
    : filter (std::make_unique<DefaultPixelFilter>()),
      width (juce::jmax (1, newWidth)),
      height (juce::jmax (1, newHeight)),
      image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType())
{
    renewPixelView();
}

THDynamicImage::~THDynamicImage()
{
    // The view goes before the image it looks into.
    bitmapData.reset();
}

void THDynamicImage::renewPixelView()
{
    bitmapData.reset();
    bitmapData = std::make_unique<juce::Image::BitmapData> (image, juce::Image::BitmapData::readWrite);
}

juce::uint32* THDynamicImage::pixelAddress (int x, int y) const noexcept
{
    return reinterpret_cast<juce::uint32*> (bitmapData->getPixelPointer (x, y));
}

void THDynamicImage::clear()
{
    for (int y = 0; y < height; ++y)
        std::memset (bitmapData->getLinePointer (y), 0, (size_t) (width * bitmapData->pixelStride));
}

void THDynamicImage::fade (int alphaStep, int colourStep)
{
    const auto lower = [] (juce::uint8 byte, int step)
    {
        return (juce::uint8) juce::jlimit (0, 255, (int) byte - step);
    };

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            auto& p = *reinterpret_cast<juce::PixelARGB*> (pixelAddress (x, y));
            p.setARGB (lower (p.getAlpha(), alphaStep),
                       lower (p.getRed(), colourStep),
                       lower (p.getGreen(), colourStep),
                       lower (p.getBlue(), colourStep));
        }
    }
}

void THDynamicImage::setPixelFilter (THPixelFilter* newFilter)
{
    filter.reset (newFilter);
}

void THDynamicImage::setColour (juce::Colour newColour)
{
    colour = newColour;

    const auto a = newColour.getFloatAlpha();
    pixel = juce::Colour::fromFloatRGBA (newColour.getFloatRed() * a,
                                         newColour.getFloatGreen() * a,
                                         newColour.getFloatBlue() * a,
                                         a).getARGB();
}

void THDynamicImage::setPixel (int x, int y)
{
    setPixel (x, y, pixel);
}

void THDynamicImage::setPixel (int x, int y, juce::uint32 newValue)
{
    *pixelAddress (juce::jlimit (0, width - 1, x), juce::jlimit (0, height - 1, y)) = newValue;
}

juce::uint32 THDynamicImage::getPixel (int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;

    return *pixelAddress (x, y);
}
