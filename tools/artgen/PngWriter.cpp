/*
 * Turns a JUCE picture into PNG bytes in memory and, if asked, puts those bytes in a file. The
 * pixels are scanned first to choose between RGB and RGBA, then read again row by row into one
 * reused buffer, which libpng compresses into a growing vector. libpng reports errors by a long
 * jump, so the write calls sit in a function of their own, while the caller owns the buffers and
 * frees libpng's structs after success and failure alike.
 */
#include "tools/artgen/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <fstream>

namespace
{
void appendToVector (png_structp png, png_bytep data, png_size_t length)
{
    auto& out = *static_cast<std::vector<uint8_t>*> (png_get_io_ptr (png));
    out.insert (out.end(), data, data + length);
}

void flushNothing (png_structp) {}

// Stops at the first pixel whose alpha is not 255, so a single translucent pixel gives the whole
// file an alpha channel.
bool isOpaque (const juce::Image::BitmapData& pixels, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels.getPixelColour (x, y).getAlpha() != 255)
                return false;

    return true;
}

/** One row in the file's byte order; JUCE keeps premultiplied BGRA, the file
    holds straight RGB(A). */
void fillRow (const juce::Image::BitmapData& pixels, int y, int width, bool withAlpha, std::vector<png_byte>& row)
{
    row.clear();

    for (int x = 0; x < width; ++x)
    {
        // getPixelColour undoes the premultiplication, so the channels can be stored as they come.
        const auto colour = pixels.getPixelColour (x, y);
        row.push_back (colour.getRed());
        row.push_back (colour.getGreen());
        row.push_back (colour.getBlue());

        if (withAlpha)
            row.push_back (colour.getAlpha());
    }
}

/** Kept apart from encode so that no object with a destructor lives in the
    frame that libpng may jump back into. */
bool writeRows (png_structp png, png_infop info, const juce::Image::BitmapData& pixels, int width, int height,
                bool withAlpha, std::vector<png_byte>& row)
{
    // The first pass through here yields 0; an error in a libpng call below lands here again with
    // a non-zero value.
    if (setjmp (png_jmpbuf (png)))
        return false;

    png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, 8,
                  withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                  PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level (png, 9);
    png_set_compression_mem_level (png, 9);
    png_set_compression_strategy (png, 0);
    png_set_filter (png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_write_info (png, info);

    for (int y = 0; y < height; ++y)
    {
        fillRow (pixels, y, width, withAlpha, row);
        png_write_row (png, row.data());
    }

    png_write_end (png, info);
    return true;
}
} // namespace

std::vector<uint8_t> PngWriter::encode (const juce::Image& image)
{
    std::vector<uint8_t> bytes;

    if (! image.isValid())
        return bytes;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const int width = image.getWidth();
    const int height = image.getHeight();
    const bool withAlpha = ! isOpaque (pixels, width, height);

    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png != nullptr ? png_create_info_struct (png) : nullptr;

    // info is null when either creation failed, so one test covers both.
    if (info == nullptr)
    {
        png_destroy_write_struct (&png, nullptr);
        return bytes;
    }

    std::vector<png_byte> row;
    // Four bytes per pixel is the wider case, so filling a row never reallocates.
    row.reserve ((size_t) width * 4);
    png_set_write_fn (png, &bytes, appendToVector, flushNothing);

    const bool written = writeRows (png, info, pixels, width, height, withAlpha, row);
    png_destroy_write_struct (&png, &info);

    // Half a file is dropped here, because writeFile takes an empty result as the failure.
    if (! written)
        bytes.clear();

    return bytes;
}

bool PngWriter::writeFile (const juce::Image& image, const std::string& path)
{
    const auto bytes = encode (image);

    if (bytes.empty())
        return false;

    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
    out.close();
    // Closing flushes the stream, so this also catches late write errors, besides a failed open.
    return ! out.fail();
}
