#include "core/assets/PngDecoder.h"

#include <png.h>

#include <cstring>

namespace
{
/** Frees libpng's reader state on every way out of decode. */
struct ScopedPngImage
{
    ScopedPngImage() { std::memset (&image, 0, sizeof (image)); image.version = PNG_IMAGE_VERSION; }
    ~ScopedPngImage() { png_image_free (&image); }

    png_image image;
};

bool isPlausibleSize (juce::uint32 width, juce::uint32 height)
{
    return width > 0 && height > 0 && width <= PngDecoder::maxSide && height <= PngDecoder::maxSide
        && (juce::uint64) width * height <= PngDecoder::maxPixels;
}

juce::Image toJuceImage (const juce::uint8* bgra, int width, int height, bool hasAlpha)
{
    juce::Image result (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false);
    juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto* p = bgra + 4 * ((size_t) y * (size_t) width + (size_t) x);
            pixels.setPixelColour (x, y, juce::Colour (p[2], p[1], p[0], p[3]));
        }
    }

    return result;
}
} // namespace

juce::Image PngDecoder::decode (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return {};

    ScopedPngImage png;

    if (png_image_begin_read_from_memory (&png.image, data, numBytes) == 0
        || ! isPlausibleSize (png.image.width, png.image.height))
        return {};

    const bool hasAlpha = (png.image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.image.format = PNG_FORMAT_BGRA;

    juce::HeapBlock<juce::uint8> bgra;
    bgra.allocate (PNG_IMAGE_SIZE (png.image), false);

    if (bgra == nullptr || png_image_finish_read (&png.image, nullptr, bgra.get(), 0, nullptr) == 0)
        return {};

    return toJuceImage (bgra.get(), (int) png.image.width, (int) png.image.height, hasAlpha);
}
