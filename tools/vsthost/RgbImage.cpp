/*
 * Holds a picture as packed 8-bit RGB bytes and moves it to and from PNG files through libpng's
 * simplified API. Pixel access and file transfer share one layout, rows of width * 3 bytes without
 * padding, so a change to it has to reach them all.
 */
#include "RgbImage.h"

#include <png.h>

namespace vsthost
{

// If either side is zero or negative both become 0, so an empty picture has no bytes. The buffer
// starts out black.
RgbImage::RgbImage (int w, int h)
    : width (w > 0 && h > 0 ? w : 0),
      height (w > 0 && h > 0 ? h : 0),
      data ((size_t) width * (size_t) height * 3, 0)
{
}

RgbImage::Pixel RgbImage::getPixel (int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {};

    // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 3 = 69.
    const auto* p = data.data() + ((size_t) y * (size_t) width + (size_t) x) * 3;
    return { p[0], p[1], p[2] };
}

void RgbImage::setPixel (int x, int y, Pixel pixel)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;

    auto* p = data.data() + ((size_t) y * (size_t) width + (size_t) x) * 3;
    p[0] = pixel.red;
    p[1] = pixel.green;
    p[2] = pixel.blue;
}

bool RgbImage::writePng (const std::string& path, std::string& error) const
{
    if (isEmpty())
    {
        error = "no picture to write to " + path;
        return false;
    }

    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32) width;
    image.height = (png_uint_32) height;
    image.format = PNG_FORMAT_RGB;

    if (png_image_write_to_file (&image, path.c_str(), 0, data.data(), width * 3, nullptr) == 0)
    {
        error = "cannot write " + path + ": " + image.message;
        return false;
    }

    return true;
}

bool RgbImage::readPng (const std::string& path, RgbImage& result, std::string& error)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;

    if (png_image_begin_read_from_file (&image, path.c_str()) == 0)
    {
        error = "cannot read " + path + ": " + image.message;
        return false;
    }

    // Larger than any screen: refused before anything is allocated.
    constexpr png_uint_32 largestSide = 16384;
    if (image.width > largestSide || image.height > largestSide)
    {
        error = path + " is larger than " + std::to_string (largestSide) + " pixels a side";
        png_image_free (&image);
        return false;
    }

    // Set between the two read calls, this makes libpng convert whatever the file holds to three
    // bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    RgbImage picture ((int) image.width, (int) image.height);

    if (picture.isEmpty() || png_image_finish_read (&image, nullptr, picture.data.data(), picture.width * 3, nullptr) == 0)
    {
        error = "cannot decode " + path + ": " + image.message;
        png_image_free (&image);
        return false;
    }

    // The caller's picture is replaced only here, so a failed read leaves it as it was.
    result = std::move (picture);
    return true;
}

} // namespace vsthost
