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

/** Reads the picture's header; false for bytes that are no PNG or claim
    an implausible size. */
bool beginReading (ScopedPngImage& png, const void* data, size_t numBytes)
{
    return data != nullptr && numBytes > 0 && png_image_begin_read_from_memory (&png.image, data, numBytes) != 0
        && isPlausibleSize (png.image.width, png.image.height);
}

/** Premultiplies the colours of an image that libpng filled with straight
    alpha, as setPixelColour would store them. */
void premultiply (juce::Image::BitmapData& pixels)
{
    for (int y = 0; y < pixels.height; ++y)
    {
        auto* pixel = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));

        for (int x = 0; x < pixels.width; ++x)
            pixel[x].premultiply();
    }
}
} // namespace

juce::uint64 PngDecoder::pixelCount (const void* data, size_t numBytes)
{
    ScopedPngImage png;
    return beginReading (png, data, numBytes) ? (juce::uint64) png.image.width * png.image.height : 0;
}

juce::Image PngDecoder::decode (const void* data, size_t numBytes)
{
    ScopedPngImage png;

    if (! beginReading (png, data, numBytes))
        return {};

    // libpng writes the rows straight into the picture, in the framework's
    // own byte order: blue, green, red and, with alpha, alpha.
    static_assert (juce::PixelARGB::indexB == 0 && juce::PixelARGB::indexG == 1 && juce::PixelARGB::indexR == 2
                   && juce::PixelARGB::indexA == 3 && juce::PixelRGB::indexB == 0 && juce::PixelRGB::indexR == 2);
    const bool hasAlpha = (png.image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.image.format = hasAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;

    juce::Image result (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, (int) png.image.width, (int) png.image.height, false);
    juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);

    // The framework reports an allocation that failed only by a null pointer.
    if (pixels.data == nullptr
        || png_image_finish_read (&png.image, nullptr, pixels.data, (png_int_32) pixels.lineStride, nullptr) == 0)
        return {};

    if (hasAlpha)
        premultiply (pixels);

    return result;
}
