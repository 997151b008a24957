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

    // Row by row through the view's own strides, with the same premultiplied
    // pixels that setPixelColour would store, at a fraction of its cost.
    for (int y = 0; y < height; ++y)
    {
        const auto* source = bgra + 4 * (size_t) y * (size_t) width;
        auto* line = pixels.getLinePointer (y);

        for (int x = 0; x < width; ++x, source += 4)
        {
            juce::PixelARGB pixel (source[3], source[2], source[1], source[0]);
            pixel.premultiply();

            auto* destination = line + (size_t) x * (size_t) pixels.pixelStride;
            if (hasAlpha)
                reinterpret_cast<juce::PixelARGB*> (destination)->set (pixel);
            else
                reinterpret_cast<juce::PixelRGB*> (destination)->set (pixel);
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
